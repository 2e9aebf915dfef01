# Sources (relative to src/) that stay out of their library's unity units: a
# name they keep file-local (anonymous namespace, static, #define) is also
# file-local in another source of the same library, and one unit cannot hold
# both. Written by `scripts/unity_clash.py src --cmake`, which also lists the
# names without --cmake.
set(QV_UNITY_SEPARATE
  awards/AwardCommands.cpp
  awards/AwardLookups.cpp
  awards/AwardUpdate.cpp
  awards/AwardWindow.cpp
  awards/registers/IslandRegister.cpp
  awards/updates/BeaconCheck.cpp
  awards/updates/ReferenceRowUpdates.cpp
  awards/updates/SlotUpdates.cpp
  cluster/link/QvnetSettings.cpp
  entry/CallsignRoad.cpp
  entry/EntryCore.cpp
  entry/EntryKeys.cpp
  entry/MemberLists.cpp
  entry/popups/PopActions.cpp
  entry/search/SearchPanelActions.cpp
  mainwindow/FrameWindowReset.cpp
  mainwindow/GridLayout.cpp
  mainwindow/MenuSwitches.cpp
  mainwindow/maintenance/SearchReplaceWindow.cpp
  online/callbooks/CallbookChoice.cpp
  online/callbooks/CallbookLookup.cpp
  online/callbooks/CallbookParse.cpp
  online/callbooks/CdCallbooks.cpp
  online/clublog/ClubLogLogUpload.cpp
  online/lotw/LoTWLogUpdate.cpp
  online/lotw/ui/LoTWManagerPanels.cpp
  online/lotw/ui/LoTWManagerReport.cpp
  qsl/cards/CardDesign.cpp
  qsl/cards/CardFill.cpp
  qsl/labels/LabelSettings.cpp
  qsl/ui/PrintQslWindow.cpp
  registers/band/BandDisplayWindow.cpp
  registers/band/BandMapWindow.cpp
  registers/band/BandReportWindow.cpp
  registers/charts/EntityChartWindow.cpp
  registers/charts/QsoChartWindow.cpp
  registers/vhf/GridQueryBuilder.cpp
  registers/vhf/GridSquareFilter.cpp
  registers/vhf/VhfSummaryWindow.cpp
  rig/links/kenwood/KenwoodCat.cpp
  station/IntakeSettings.cpp
  station/RemoteExchange.cpp
  station/rotator/RotatorSettings.cpp
  station/ui/AmpControlWindow.cpp
  station/ui/Gs232Window.cpp
  station/ui/HamCapWindow.cpp
  station/ui/LoggingFrames.cpp
  station/ui/RotatorWindow.cpp
  station/winkey/KeyerSettings.cpp
)
