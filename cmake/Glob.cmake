# Source lists are globbed per folder so that adding a unit needs no edit of a shared list.
function(playday_glob out)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARGN})
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
