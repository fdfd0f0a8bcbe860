# What a screen folder contributes to the side menu, the home page and the
# management hub: the types its own rubriques file fills, below every floor so
# that any folder can register, the floors included.
target_sources(ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/rubriques_ui.h)
