# Deployment constants: one generated header, set per distributor at configure
# time (see docs/deployment.md). Defaults point at the demo server on this machine.
set(KELVAR_SERVER_HOST "127.0.0.1" CACHE STRING "Application server host name")
set(KELVAR_SERVER_PORT "9090" CACHE STRING "Application server port")
set(KELVAR_CONNECT_TIMEOUT_MS "5000" CACHE STRING "Time-out for opening a connection to the application server")
set(KELVAR_READ_TIMEOUT_MS "120000" CACHE STRING "Time-out for one remote call's reply (reports take long)")
set(KELVAR_CLIENT_VERSION "6" CACHE STRING "Client version stated to the server")
# Disk serials that several workstations share; all of them map to one identifier.
set(KELVAR_SHARED_DISK_SERIALS "0000000000000000;00000000000000000001;WD-WCAV00000000" CACHE STRING
    "Disk serials (;-separated) that map to the shared workstation identifier")
set(KELVAR_SHARED_WORKSTATION_ID "ORTAKDISK" CACHE STRING "Identifier the shared disk serials map to")

set(_serials "")
foreach(s IN LISTS KELVAR_SHARED_DISK_SERIALS)
  string(APPEND _serials "    u\"${s}\"_s,\n")
endforeach()
set(KELVAR_SHARED_DISK_SERIALS_INIT "${_serials}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kelvar_config.h.in ${CMAKE_BINARY_DIR}/generated/kelvar_config.h @ONLY)
