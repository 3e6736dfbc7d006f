# Build time on a small machine. Included before the first target: the linker and the level of
# debug information.

# Line tables and function names are what a crash's stack trace needs; full debug information
# (types, locals) costs a quarter of the compile time and most of the link time.
# -DKERVO_FULL_DEBUG_INFO=ON brings it back for a session in the debugger.
option(KERVO_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT KERVO_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# lld links the many test executables several times faster than the default linker.
option(KERVO_USE_LLD "Link with lld when the compiler accepts it" ON)
if(KERVO_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KERVO_HAVE_LLD)
  if(KERVO_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
