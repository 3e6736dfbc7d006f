# Build time on a small machine. Included before the first target: the level of
# debug information. kervo_speed_up_targets(), called once every folder has added its targets,
# sets unity builds and precompiled Qt headers on them from one place.

# Line tables and function names are what a crash's stack trace needs; full debug information
# (types, locals) costs a quarter of the compile time and most of the link time.
# -DKERVO_FULL_DEBUG_INFO=ON brings it back for a session in the debugger.
option(KERVO_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT KERVO_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()

# gold links the many test executables about twice as fast as the default linker. (lld 14 was
# tried too: with GCC's hot and cold function splitting it wrote unwind tables in which an
# exception thrown on a cold path found no handler and ended the program.)
option(KERVO_USE_GOLD "Link with gold when the compiler accepts it" ON)
if(KERVO_USE_GOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=gold KERVO_HAVE_GOLD)
  if(KERVO_HAVE_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()

# The tests' own code is optimised for compile time (-Og): what they test, the libraries and
# programs, keeps -O2.
option(KERVO_TESTS_OPTIMIZE_LESS "Compile the tests' own code with -Og" ON)
set(KERVO_TEST_OPTIMIZATION $<$<AND:$<BOOL:${KERVO_TESTS_OPTIMIZE_LESS}>,$<CONFIG:RelWithDebInfo>>:-Og>)

# Every target this project defines, in the folders below DIR.
function(_kervo_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kervo_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The Qt modules whose headers and definitions reach TARGET's compilation, through its own
# libraries and their public ones (a private dependency of a static library, LINK_ONLY, brings
# none).
function(_kervo_qt_modules target out)
  set(seen "")
  set(modules "")
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  while(queue)
    list(POP_FRONT queue lib)
    if(lib IN_LIST seen OR lib MATCHES "^\\$<" OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    if(lib MATCHES "^Qt6::([A-Za-z]+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    endif()
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND queue ${more})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES modules)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# Qt gives each test the folders of its target for QFINDTESTDATA, which no test here uses (they
# find their files through KERVO_SOURCE_DIR). Without them the tests of every folder compile
# with the same definitions: they share one precompiled QtTest, and ccache serves one clone's
# objects to another.
get_target_property(_kervo_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _kervo_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_kervo_test_definitions}")

# Qt headers precompiled once and reused by every target of one kind. GCC takes a precompiled
# header only where it was made with the same options and definitions (a target may add some
# that the headers do not read), and falls back to the plain headers otherwise; the kinds follow
# what changes them: the visibility preset and the Qt modules, whose definitions QtTest reads.
# Qt's and the standard library's headers only. The tests include QtTest, which brings the whole
# of QtCore.
set(KERVO_PCH_CORE <QString> <QStringList> <QByteArray> <QList> <QHash> <QVariant> <QDateTime>
    <QRegularExpression> <QFile> <QFileInfo> <QDir> <QObject> <QPointer>
    <memory> <vector> <functional> <optional> <algorithm>)
set(KERVO_PCH_WIDGETS ${KERVO_PCH_CORE} <QApplication> <QWidget> <QDialog> <QPainter> <QFont>
    <QColor> <QImage> <QKeyEvent> <QLineEdit> <QPlainTextEdit> <QComboBox> <QLabel>
    <QToolButton> <QScrollBar> <QVBoxLayout> <QHBoxLayout>)
set(KERVO_PCH_TEST_CORE <QtCore> <QtTest> <memory> <vector> <functional> <optional> <algorithm>)
set(KERVO_PCH_TEST_WIDGETS <QtCore> <QtGui> <QtWidgets> <QtTest> <memory> <vector> <functional>
    <optional> <algorithm>)

function(_kervo_pch_donor kind headers)
  set(donor kervo_pch_${kind})
  if(NOT TARGET ${donor})
    set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled headers of kind ${kind}.\n")
    add_library(${donor} OBJECT ${source})
    target_link_libraries(${donor} PRIVATE ${ARGN})
    set_target_properties(${donor} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
    target_precompile_headers(${donor} PRIVATE ${headers})
    if(kind MATCHES "^test_")
      target_compile_options(${donor} PRIVATE ${KERVO_TEST_OPTIMIZATION})
    endif()
  endif()
endfunction()

# Unity builds for the targets of several sources, in batches of 8 so that an edited file still
# recompiles only a few of its neighbours; precompiled Qt headers for every target of a kind.
option(KERVO_UNITY_BUILD "Compile the sources of a target in batches (unity build)" ON)
option(KERVO_PRECOMPILED_HEADERS "Precompile the Qt headers" ON)
function(kervo_speed_up_targets)
  _kervo_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR target MATCHES "_resources_[0-9]+$" OR target MATCHES "^kervo_pch_")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(KERVO_UNITY_BUILD AND count GREATER 1)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    _kervo_qt_modules(${target} modules)
    if("Test" IN_LIST modules)
      target_compile_options(${target} PRIVATE ${KERVO_TEST_OPTIMIZATION})
    endif()

    if(NOT KERVO_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      continue()
    endif()
    get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
    if(visibility STREQUAL "hidden")
      continue()
    endif()
    # An executable's classes for moc sit in its own sources, so the file AUTOMOC adds is most
    # often empty: loading the precompiled headers would be all its work.
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc AND type STREQUAL "EXECUTABLE")
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if("Test" IN_LIST modules)
      if("Network" IN_LIST modules)
        continue()
      elseif("Widgets" IN_LIST modules)
        _kervo_pch_donor(test_widgets "${KERVO_PCH_TEST_WIDGETS}" Qt6::Test Qt6::Widgets)
        target_precompile_headers(${target} REUSE_FROM kervo_pch_test_widgets)
      elseif(NOT "Gui" IN_LIST modules)
        _kervo_pch_donor(test_core "${KERVO_PCH_TEST_CORE}" Qt6::Test Qt6::Core)
        target_precompile_headers(${target} REUSE_FROM kervo_pch_test_core)
      endif()
    elseif("Widgets" IN_LIST modules)
      _kervo_pch_donor(widgets "${KERVO_PCH_WIDGETS}" Qt6::Widgets)
      target_precompile_headers(${target} REUSE_FROM kervo_pch_widgets)
    elseif("Core" IN_LIST modules)
      _kervo_pch_donor(core "${KERVO_PCH_CORE}" Qt6::Core)
      target_precompile_headers(${target} REUSE_FROM kervo_pch_core)
    endif()
  endforeach()
endfunction()
