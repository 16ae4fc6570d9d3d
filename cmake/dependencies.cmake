# The Debian packages behind these are listed in scripts/packages.txt.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport SerialPort Multimedia Network Qml Test)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(CURL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(GTest REQUIRED)

find_library(XLSXWRITER xlsxwriter REQUIRED)
# libxlsxwriter zips with this too. Link no other zip library: most carry their own copy under the same symbols.
find_library(MINIZIP minizip REQUIRED)
find_library(FREEXL freexl REQUIRED)
find_library(SHAPELIB shp REQUIRED)
find_library(ZINT zint REQUIRED)
find_library(SODIUM sodium REQUIRED)

# Qt would write the checkout's own path into every test's command line, and no two checkouts could share objects.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
