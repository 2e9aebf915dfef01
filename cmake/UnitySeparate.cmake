# Sources (relative to src/) that stay out of their library's unity units: a
# name they keep file-local (anonymous namespace, static, #define) is also
# file-local in another source of the same library, and one unit cannot hold
# both. Written by `scripts/unity_clash.py src --cmake`, which also lists the
# names without --cmake.
set(QV_UNITY_SEPARATE
  awards/AwardLookups.cpp
  awards/AwardUpdate.cpp
  awards/PopDXCC.cpp
  awards/updates/BeaconCheck.cpp
  awards/updates/ReferenceRowUpdates.cpp
  awards/updates/SlotUpdates.cpp
  awards/updates/UsCounty.cpp
  awards/windows/RegisterWindow.cpp
  cluster/link/QvnetSettings.cpp
  entry/CallsignRoad.cpp
  entry/EntryCore.cpp
  entry/EntryKeys.cpp
  entry/popups/PopActions.cpp
  entry/robot/LogCheckRobot.cpp
  entry/search/SearchPanelActions.cpp
  mainwindow/FrameWindowReset.cpp
  mainwindow/GridLayout.cpp
  mainwindow/maintenance/SearchReplaceWindow.cpp
  mainwindow/options/OptionRows.cpp
  online/callbooks/CallbookLookup.cpp
  online/callbooks/CallbookParse.cpp
  online/callbooks/CdCallbooks.cpp
  online/clublog/ClubLogLogUpload.cpp
  online/lotw/LoTWSettings.cpp
  online/lotw/ui/LoTWManagerPanels.cpp
  online/lotw/ui/LoTWManagerReport.cpp
  online/lotw/ui/LoTWManagerSign.cpp
  qsl/cards/CardFill.cpp
  qsl/labels/LabelPrint.cpp
  qsl/labels/LabelSettings.cpp
  qsl/ui/QslRegisterWindow.cpp
  registers/band/BandDisplayWindow.cpp
  registers/band/BandReportWindow.cpp
  registers/charts/EntityChartWindow.cpp
  registers/charts/QsoChartWindow.cpp
  registers/vhf/GridSquareFilter.cpp
  registers/vhf/VhfSummaryWindow.cpp
  registers/vhf/VhfWindow.cpp
  rig/links/yaesu/YaesuVCat.cpp
  station/RemoteExchange.cpp
  station/hamcap/HamCapLink.cpp
  station/rotator/RotatorSettings.cpp
  station/ui/AmpControlWindow.cpp
  station/ui/Gs232Window.cpp
  station/ui/LoggingFrames.cpp
  station/ui/RemoteUdpWindow.cpp
  station/ui/WinkeyWindow.cpp
  station/winkey/KeyerSettings.cpp
)
