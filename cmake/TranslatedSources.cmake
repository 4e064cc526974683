# The sources whose texts are translated: the window, its dialogs and form, the runner and the
# core's texts they show. Shared by the build's lupdate target and the translations' test.
function(quillmark_translated_sources out root)
    file(GLOB_RECURSE found
        ${root}/src/gui/*.cpp ${root}/src/gui/*.h ${root}/src/gui/*.ui
        ${root}/src/batch/*.cpp ${root}/src/batch/*.h
        ${root}/src/core/*.cpp ${root}/src/core/*.h)
    list(SORT found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()
