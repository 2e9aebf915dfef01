# The prefix database, generated from public reference data (hamradio-files'
# cty.csv, TrustedQSL's config.xml, cqrlog-data's deleted entities and dated call
# exceptions). Data/Prefix.MDB is the live database of a new program folder and
# TPL/PFX.TPL the template a missing or damaged one is rebuilt from. A pending
# release (Data/PrefixData.tpl) is taken in and removed at start, so it must never
# be part of the seed: the tests get theirs in the build folder, made by a target
# of its own that only the test programs depend on (the program and
# scripts/run.sh never build it).
set(prefix_sources
  /usr/share/hamradio-files/cty.csv
  /usr/share/TrustedQSL/config.xml
  /usr/share/cqrlog/ctyfiles/CountryDel.tab
  /usr/share/cqrlog/ctyfiles/CallResolution.tbl)
set(prefix_db ${QUORVANE_SEED_DIR}/Data/Prefix.MDB)
set(prefix_tpl ${QUORVANE_SEED_DIR}/TPL/PFX.TPL)
set(prefix_release ${CMAKE_BINARY_DIR}/testdata/PrefixData.tpl)
add_custom_command(OUTPUT ${prefix_db} ${prefix_tpl}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_prefix_db.py ${prefix_db} ${prefix_tpl}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_prefix_db.py ${prefix_sources}
  COMMENT "Prefix database" VERBATIM)
add_custom_command(OUTPUT ${prefix_release}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_prefix_db.py --number 2 ${prefix_release}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/gen_prefix_db.py ${prefix_sources}
  COMMENT "Prefix release for the tests" VERBATIM)
list(APPEND seed_outputs ${prefix_db} ${prefix_tpl})
add_custom_target(quorvane_test_prefix_release DEPENDS ${prefix_release})
