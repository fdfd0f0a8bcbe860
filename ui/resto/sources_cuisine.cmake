# The restaurant's printouts: the kitchen ticket of a batch.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bon_cuisine_pdf.cpp ${CMAKE_CURRENT_LIST_DIR}/bon_cuisine_pdf.h)
