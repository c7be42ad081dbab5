"""Builds the wheel; pyproject.toml holds the metadata.

With KESTRAVA_WHEEL_LIBRARY naming a built libkestrava.so.0 (or kestrava.dll), that library goes
into the wheel beside the package, which then loads it with no other set-up, and the wheel is
tagged for this platform. Without it the wheel is pure Python and uses the library the system
has (the Debian package libkestrava0, LD_LIBRARY_PATH, or $KESTRAVA_LIBRARY at run time)."""
import os
import shutil
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # no wheel: only a source tree build
    bdist_wheel = None

LIBRARY = os.environ.get("KESTRAVA_WHEEL_LIBRARY")
NAME = "kestrava.dll" if sys.platform == "win32" else "libkestrava.so.0"


class BuildWithLibrary(build_py):
    def run(self):
        super().run()
        if LIBRARY:
            if not os.path.isfile(LIBRARY):
                raise SystemExit("KESTRAVA_WHEEL_LIBRARY: no such file: %s" % LIBRARY)
            shutil.copyfile(LIBRARY, os.path.join(self.build_lib, "kestrava", NAME))


class WithNativeLibrary(Distribution):
    """Holds a native library: installed as platform code, in a wheel for this platform."""

    def has_ext_modules(self):
        return True


commands = {"build_py": BuildWithLibrary}
if bdist_wheel is not None and LIBRARY:
    class PlatformWheel(bdist_wheel):
        """For this platform, and any Python 3 on it (the library is loaded through ctypes)."""

        def get_tag(self):
            _python, _abi, platform = super().get_tag()
            return "py3", "none", platform

    commands["bdist_wheel"] = PlatformWheel

setup(cmdclass=commands, distclass=WithNativeLibrary if LIBRARY else Distribution)
