# The QSL-manager list behind Database > MANAGER > GoWin: cqrlog-data's list of
# DX calls and their managers (one "call;manager;yyyy-mm" a line), when installed.
set(qslmgr_source /usr/share/cqrlog/ctyfiles/qslmgr.csv)
if(EXISTS ${qslmgr_source})
  set(qslmgr_out ${QUORVANE_SEED_DIR}/Data/qslmgr.csv)
  add_custom_command(OUTPUT ${qslmgr_out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qslmgr_source} ${qslmgr_out}
    DEPENDS ${qslmgr_source} VERBATIM)
  list(APPEND seed_outputs ${qslmgr_out})
endif()
