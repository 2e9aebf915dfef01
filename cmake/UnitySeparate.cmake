# Sources (relative to src/) that stay out of their library's unity units: a
# name they keep file-local (anonymous namespace, static, #define) is also
# file-local in another source of the same library, and one unit cannot hold
# both. Written by `scripts/unity_clash.py src --cmake`, which also lists the
# names without --cmake.
set(QV_UNITY_SEPARATE
  cluster/link/QvnetSettings.cpp
  registers/band/BandDisplayWindow.cpp
  registers/band/BandMapWindow.cpp
  registers/band/BandReportWindow.cpp
  registers/charts/EntityChartWindow.cpp
  registers/charts/QsoChartWindow.cpp
  registers/vhf/GridQueryBuilder.cpp
  registers/vhf/GridSquareFilter.cpp
  registers/vhf/VhfSummaryWindow.cpp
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
