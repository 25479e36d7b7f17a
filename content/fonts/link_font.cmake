# cmake -DFROM=file -DTO=name -P link_font.cmake: TO becomes a hard link to FROM, or a copy
# where the file system has no hard links.
file(REMOVE ${TO})
file(CREATE_LINK ${FROM} ${TO} COPY_ON_ERROR)
