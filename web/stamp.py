#!/usr/bin/env python3
"""Names the build in the service worker: a hash of the site's files, so a changed build makes
the browser fetch the new files and drop the old cache."""
import hashlib
import os
import re
import sys

site = sys.argv[1]
h = hashlib.sha256()
for name in sorted(os.listdir(site)):
    if name in ("sw.js",):
        continue
    path = os.path.join(site, name)
    if os.path.isfile(path):
        h.update(name.encode())
        with open(path, "rb") as f:
            h.update(f.read())
version = h.hexdigest()[:12]
sw = os.path.join(site, "sw.js")
with open(sw, encoding="utf-8") as f:
    text = f.read()
# The cache's name, also in a site stamped before (a test stamps a changed copy again).
text = re.sub(r"var CACHE = 'gridverse-[^']*';", f"var CACHE = 'gridverse-{version}';", text)
with open(sw, "w", encoding="utf-8") as f:
    f.write(text)
