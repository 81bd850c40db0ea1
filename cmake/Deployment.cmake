# Deployment constants: one generated header, set per distributor at configure
# time (see docs/deployment.md). Defaults point at the demo server on this machine.
set(KELVAR_SERVER_HOST "127.0.0.1" CACHE STRING "Application server host name")
set(KELVAR_SERVER_PORT "9090" CACHE STRING "Application server port")
set(KELVAR_CONNECT_TIMEOUT_MS "5000" CACHE STRING "Time-out for opening a connection to the application server")
set(KELVAR_CALL_TIMEOUT_MS "30000" CACHE STRING "Time-out for the reply of an interactive remote call")
set(KELVAR_REPORT_TIMEOUT_MS "120000" CACHE STRING "Time-out for the reply of a long report")
set(KELVAR_CLIENT_VERSION "6" CACHE STRING "Client version stated to the server")
# The distributor's web server (pictures, request and payment pages, the web site), the
# public-address echo and the update download: host[:port] each, plain HTTP.
set(KELVAR_WEB_HOST "127.0.0.1:9091" CACHE STRING "Web server host[:port]")
# The card-payment page's base address, scheme included: https on the distributor's secure
# web host in a real deployment; the demo server's web port here.
set(KELVAR_PAYMENT_BASE "http://127.0.0.1:9091/" CACHE STRING "Base address of the card-payment page (https://host/ in a real deployment)")
set(KELVAR_WEB_SITE_NAME "www.kelvarotomotiv.com.tr" CACHE STRING "Web site name shown in the main menu")
set(KELVAR_ECHO_HOST "127.0.0.1:9091" CACHE STRING "Public-address echo service host[:port] (path /ip)")
set(KELVAR_UPDATE_HOST "127.0.0.1:9091" CACHE STRING "Update download host[:port] (path /exe/<setup file>)")
set(KELVAR_SETUP_FILE "KelvarSetup.exe" CACHE STRING "Name of the setup program the update downloads")
# The Ed25519 public key (its 32 raw bytes in base64) the setup program's signature is
# checked with; empty: the demo's key pair, made once by scripts/demo-keys in build/demo-keys.
set(KELVAR_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key of the update signatures (raw, base64)")
if(KELVAR_UPDATE_PUBLIC_KEY STREQUAL "")
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/demo-keys ${CMAKE_SOURCE_DIR}/build/demo-keys
                  RESULT_VARIABLE _keys_result)
  if(NOT _keys_result EQUAL 0)
    message(FATAL_ERROR "scripts/demo-keys failed: the demo's update key pair could not be made")
  endif()
  file(READ ${CMAKE_SOURCE_DIR}/build/demo-keys/update-public.b64 _update_key)
  string(STRIP "${_update_key}" KELVAR_UPDATE_PUBLIC_KEY_VALUE)
else()
  set(KELVAR_UPDATE_PUBLIC_KEY_VALUE "${KELVAR_UPDATE_PUBLIC_KEY}")
endif()
set(KELVAR_STYLE_NAME "Kelvar Lacivert" CACHE STRING "Visual style of the client")
set(KELVAR_FIRM_ADDRESS
    "Kelvar Otomotiv Yedek Parça San. ve Tic. A.Ş.\\nOSB 4. Cadde No: 12, Başakşehir / İstanbul\\nTel: 0 (212) 555 01 00  Faks: 0 (212) 555 01 02\\ne-posta: info@kelvarotomotiv.com.tr"
    CACHE STRING "Postal address, phones and e-mail shown on the login window (\\n between lines)")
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
