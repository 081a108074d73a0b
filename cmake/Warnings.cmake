# Warning and floating-point flags shared by every target of ours.
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 reports false overlaps inside std::string's own copies at -O2 and above
  # (GCC bug 105329); nothing in our code is behind them.
  add_compile_options(-Wno-restrict)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # clang's -Wconversion also turns on -Wsign-conversion, which g++'s does not for C++; off, so
  # both compilers report the same conversions.
  add_compile_options(-Wno-sign-conversion)
endif()
if(SKEINFRAME_WERROR)
  add_compile_options(-Werror)
endif()
