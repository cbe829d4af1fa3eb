# The preview subcommand draws PNGs with QImage (no windows, no fonts).
find_package(Qt6 REQUIRED COMPONENTS Gui)
target_link_libraries(tarvikctl PRIVATE Qt6::Gui)
