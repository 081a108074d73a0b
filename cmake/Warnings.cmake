# Warning and floating-point flags shared by every target of ours.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false overlaps inside std::string's own copies at -O2 and above
  # (GCC bug 105329); nothing in our code is behind them.
  add_compile_options(-Wno-restrict)
endif()
if(SKEINFRAME_WERROR)
  add_compile_options(-Werror)
endif()
