# The restaurant's kitchen ticket: its text, its PDF for each width, its share.
target_sources(tests_ui PRIVATE
  resto/bon_cuisine_pdf_test.cpp)
