cmake_minimum_required(VERSION 3.22)
# Removes documents and sheet images from the resource folder whose source is gone, so that
# build/assets holds exactly what content/ makes (a renamed level must not linger under its old
# name). Called with -DASSETS=<resource folder> -DLIST=<file naming every such file the build makes>.
file(STRINGS ${LIST} expected)
file(GLOB present ${ASSETS}/levels/*.pkps ${ASSETS}/images/*.prvs ${ASSETS}/images/*.png)
foreach(document ${present})
  if(NOT document IN_LIST expected)
    message(STATUS "Removing ${document}: its source is gone")
    file(REMOVE ${document})
  endif()
endforeach()
