# Puts the style, the page's script and the runtime into page.html: -DSOURCE (this folder),
# -DRUNTIME (the runtime's script), -DWASM (its WebAssembly, compressed, as base64 text),
# -DOUTPUT (the page without a show).
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${RUNTIME} runtime)
file(READ ${WASM} wasm)
string(REPLACE "/*GF-STYLE*/" "${style}" page "${page}")
string(REPLACE "<!--GF-WASM-->" "${wasm}" page "${page}")
string(REPLACE "/*GF-RUNTIME*/" "${runtime}" page "${page}")
string(REPLACE "/*GF-SCRIPT*/" "${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
