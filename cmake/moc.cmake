# Meta-object code. AUTOMOC stays (it finds a new Q_OBJECT at build time), with two changes:
# - moc runs through cmake/lean_moc.sh, which drops the include folders outside this project
#   (the whole code generation step of the widget library took 130 s on two cores, most of it
#   moc reading Qt's headers);
# - a class's moc file is included at the end of its own source ("#include "moc_x.cpp""), so it
#   is compiled in that source's unity batch with the headers already parsed, and AUTOMOC
#   leaves it out of the target's one mocs_compilation.cpp.

# kelvra_lean_moc(): every target below the source root with AUTOMOC uses the lean moc.
function(kelvra_lean_moc)
    get_target_property(real_moc Qt6::moc IMPORTED_LOCATION)
    if(NOT real_moc OR WIN32)
        return()
    endif()
    set(KELVRA_MOC_REAL "${real_moc}")
    set(KELVRA_MOC_SOURCE_PREFIX "${CMAKE_SOURCE_DIR}/")
    set(KELVRA_MOC_BINARY_PREFIX "${CMAKE_BINARY_DIR}/")
    set(staged "${CMAKE_BINARY_DIR}/CMakeFiles/lean_moc.sh")
    configure_file("${CMAKE_SOURCE_DIR}/cmake/lean_moc.sh.in" "${staged}" @ONLY)
    set(wrapper "${CMAKE_BINARY_DIR}/lean_moc")
    file(COPY_FILE "${staged}" "${wrapper}" ONLY_IF_DIFFERENT)
    file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    _kelvra_lean_moc_dir("${CMAKE_SOURCE_DIR}" "${wrapper}")
endfunction()

function(_kelvra_lean_moc_dir dir wrapper)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
        endif()
    endforeach()
    get_property(children DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(child IN LISTS children)
        _kelvra_lean_moc_dir("${child}" "${wrapper}")
    endforeach()
endfunction()
