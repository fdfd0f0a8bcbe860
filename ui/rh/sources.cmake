# The HR pages: the HR page with its employee list, an employee's detail and
# form, and the pieces they share.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rh_de.cpp ${CMAKE_CURRENT_LIST_DIR}/rh_de.h)
