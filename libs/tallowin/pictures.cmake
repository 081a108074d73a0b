# The faceplate and control skins, built into the library (tallowin/faceplate_pngs.hpp, namespace
# tallowin::faceplate::png: FACEPLATE_<p>, KNOB_<i>_<p>, BUTTON_<i>_<p>, TOGGLE2_<i>_<p>,
# TOGGLE3_<i>_<p> for the scales p = 100, 150, 200 percent).
set(dir ${CMAKE_SOURCE_DIR}/assets/pictures)
set(files "")
foreach(p 100 150 200)
  list(APPEND files FACEPLATE_${p} ${dir}/faceplate_${p}.png)
  foreach(skin_layers knob:6 button:1 toggle2:1 toggle3:2)
    string(REPLACE ":" ";" pair ${skin_layers})
    list(GET pair 0 skin)
    list(GET pair 1 last)
    string(TOUPPER ${skin} upper)
    foreach(i RANGE ${last})
      list(APPEND files ${upper}_${i}_${p} ${dir}/${skin}_${i}_${p}.png)
    endforeach()
  endforeach()
endforeach()
sf_embed(tallowin_pictures HEADER tallowin/faceplate_pngs.hpp NAMESPACE tallowin::faceplate::png FILES ${files})
