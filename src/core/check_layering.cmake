# Core stays below every other folder and free of widgets: it may include neither Qt Widgets
# nor another folder's headers. Run before core is linked.
file(GLOB_RECURSE sources "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(found "")
foreach(f ${sources})
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets/|Qt[A-Za-z]*Widgets|(admin|app|catalogue|checkout|frontdesk|members|platform|reports|staff|stock|wine)/)")
  foreach(l ${lines})
    file(RELATIVE_PATH rel "${CORE_DIR}" "${f}")
    string(APPEND found "\n  ${rel}: ${l}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "core must not include widgets or other folders:${found}")
endif()
