# cmake -DSITE=dir -DTEMPLATE=sw.js.in -P write-sw.cmake: writes SITE/sw.js with the build's digest.
set(parts "")
foreach(f drivetime.js drivetime.wasm drivetime.data index.html)
  file(SHA256 "${SITE}/${f}" digest)
  string(APPEND parts "${digest}")
endforeach()
string(SHA256 all "${parts}")
string(SUBSTRING "${all}" 0 16 DRIVETIME_BUILD_DIGEST)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
