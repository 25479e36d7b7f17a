# Writes the desktop entry and the AppStream metainfo from their templates, with the launcher
# comment of every string table as the translated comment and summary.
# cmake -DSTRINGS=DIR -DDESKTOP_IN=FILE -DMETAINFO_IN=FILE -DDESKTOP=FILE -DMETAINFO=FILE
#       -DAPP_ID=ID -DVERSION=V -DRELEASE_DATE=YYYY-MM-DD -DHOMEPAGE=URL -P launcher_files.cmake

# Table codes as locale names: desktop entries take POSIX locales, AppStream the same forms.
set(locale_de de)
set(locale_es es)
set(locale_fr fr)
set(locale_it it)
set(locale_ja ja)
set(locale_ko ko)
set(locale_nl nl)
set(locale_pt-BR pt_BR)
set(locale_ru ru)
set(locale_tr tr)
set(locale_zh-Hans zh_CN)

function(launcher_comment var code)
  file(READ ${STRINGS}/language_${code}.xml table)
  if(NOT table MATCHES "<string name=\"launcher comment\">([^<]+)</string>")
    message(FATAL_ERROR "language_${code}.xml has no \"launcher comment\"")
  endif()
  set(text "${CMAKE_MATCH_1}")
  if(text MATCHES "&")
    message(FATAL_ERROR "language_${code}.xml: the launcher comment must be plain text, without entities")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

launcher_comment(english en)
set(COMMENTS "Comment=${english}")
set(SUMMARIES "  <summary>${english}</summary>")
foreach(code de es fr it ja ko nl pt-BR ru tr zh-Hans)
  launcher_comment(text ${code})
  string(APPEND COMMENTS "\nComment[${locale_${code}}]=${text}")
  string(APPEND SUMMARIES "\n  <summary xml:lang=\"${locale_${code}}\">${text}</summary>")
endforeach()

configure_file(${DESKTOP_IN} ${DESKTOP} @ONLY)
configure_file(${METAINFO_IN} ${METAINFO} @ONLY)
