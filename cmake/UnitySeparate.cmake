# Sources (relative to src/) that stay out of their library's unity units: a
# name they keep file-local (anonymous namespace, static, #define) is also
# file-local in another source of the same library, and one unit cannot hold
# both. Written by `scripts/unity_clash.py src --cmake`, which also lists the
# names without --cmake.
set(QV_UNITY_SEPARATE
)
