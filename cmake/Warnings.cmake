# Warning and floating-point flags shared by every target of ours.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(SKEINFRAME_WERROR)
  add_compile_options(-Werror)
endif()
