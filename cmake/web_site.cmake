# Puts the page's static folder SITE together beside the module that the build linked into it:
# the files of SOURCE_DIR/web/site, the charting library from UPLOT, the program's icons, and the
# service worker with the version of everything it caches, so that a new build replaces an
# installed page's files at its next start.
file(GLOB pages ${SOURCE_DIR}/web/site/*)
file(COPY ${pages} DESTINATION ${SITE})
file(COPY ${UPLOT}/uPlot.iife.min.js ${UPLOT}/uPlot.min.css DESTINATION ${SITE}/lib)
file(COPY ${SOURCE_DIR}/resources/icons/wuselgarten-32.png ${SOURCE_DIR}/resources/icons/wuselgarten-128.png
     ${SOURCE_DIR}/resources/icons/wuselgarten-256.png DESTINATION ${SITE}/icons)
set(cached index.html page.css page.js ant_panels.js statistics.js worker.js wuselgarten.js wuselgarten.wasm
    manifest.webmanifest lib/uPlot.iife.min.js lib/uPlot.min.css icons/wuselgarten-32.png
    icons/wuselgarten-128.png icons/wuselgarten-256.png)
set(all "")
foreach(name IN LISTS cached)
    file(MD5 ${SITE}/${name} hash)
    string(APPEND all "${hash}")
endforeach()
string(MD5 version "${all}")
list(TRANSFORM cached PREPEND "'./")
list(TRANSFORM cached APPEND "'")
list(JOIN cached ",\n    " files)
file(READ ${SOURCE_DIR}/web/service-worker.js.in worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${files}" worker "${worker}")
file(WRITE ${SITE}/service-worker.js "${worker}")
