# Build-time settings of the game. Every value can be overridden on the cmake command line
# (-DGV_SAVE_KEY=...) and reaches the code only through the generated header BuildSettings.h.

# Base URL of the content server (daily words and the server clock). The local content server
# started by ./play listens here.
set(GV_CONTENT_BASE_URL "http://127.0.0.1:8787" CACHE STRING "Content server base URL")
# Time limit of each request of the daily-word load (connect and whole answer), in seconds.
set(GV_DAILY_REQUEST_TIMEOUT_SECONDS "5" CACHE STRING "Daily word request time limit (s)")
# How long the loading screen waits for the whole daily-word load (all its requests together), in
# seconds; after it the title comes and the load finishes behind it.
set(GV_DAILY_LOAD_DEADLINE_SECONDS "8" CACHE STRING "Daily word load deadline of the loading screen (s)")

# AES-128 key of the save files and the cloud blob: exactly 16 ASCII characters. Changing it makes
# every existing save unreadable, so it stays this value from build to build.
set(GV_SAVE_KEY "qH7v2Lr9Xw4tNc6B" CACHE STRING "Save encryption key (16 ASCII characters)")

# Store pages opened by the review popups.
set(GV_STORE_URL "https://play.google.com/store/apps/details?id=com.quillhaven.gridverse2" CACHE STRING "Store page")

# Ad and game-service identifiers (the desktop stand-ins ignore them).
set(GV_AD_BANNER_ID "desktop-banner" CACHE STRING "Banner ad unit")
set(GV_AD_INTERSTITIAL_ID "desktop-interstitial" CACHE STRING "Interstitial ad unit")
set(GV_AD_REWARDED_ID "desktop-rewarded" CACHE STRING "Rewarded ad unit")
set(GV_GAME_SERVICES_ID "desktop-games" CACHE STRING "Game services application id")

# Largest save, progress, player-preference file or cloud blob read (bytes). A bigger one is
# unreadable: moved aside unread, a new record used. A real save is a few kilobytes (138 KB for
# 1,000 stages and 200 levels), and a file at the cap reads and decodes on the main thread within a
# frame (bench/persistence_save: BM_LoadAtTheCap).
set(GV_MAX_DATA_FILE_BYTES "262144" CACHE STRING "Largest data file read, in bytes")
if(GV_MAX_DATA_FILE_BYTES STREQUAL "4194304")
  # The old default, left in build folders made before: 4 MB took some 60 ms to decode.
  set(GV_MAX_DATA_FILE_BYTES "262144" CACHE STRING "Largest data file read, in bytes" FORCE)
endif()
