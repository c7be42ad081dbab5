"""Shared fixtures of the package's tests. They test the kestrava that Python imports (the
installed wheel in scripts/test_python's virtual environments). Set by that script:
KESTRAVA_BUILD_DIR (the build with libkestrava.so.0), KESTRAVA_SOURCE_DIR (the repository),
KESTRAVA_BARE_PYTHON (a virtual environment's Python with the wheel and nothing else), and
KESTRAVA_TESTS_COMPLETE=1, which turns a missing optional module into a failure."""
import importlib
import os

import pytest

import kestrava

# The README's cup tie: played with a tactic change at half time it ends 1:0 for team 1.
CUP_TIE = kestrava.HostValues(competition=kestrava.Competition.CUP, team1_id=3, team2_id=5)
# Cup seed 3 between those clubs is level at 90 and goes into extra time.
LEVEL_CUP_SEED = 3


def need(module: str):
    """The module, or a skipped test where it is not installed (a failure in the full run)."""
    try:
        return importlib.import_module(module)
    except ImportError:
        if os.environ.get("KESTRAVA_TESTS_COMPLETE") == "1":
            pytest.fail("%s is not installed (scripts/setup_python installs it)" % module)
        pytest.skip("%s is not installed" % module)


def environment(name: str) -> str:
    value = os.environ.get(name)
    if not value:
        if os.environ.get("KESTRAVA_TESTS_COMPLETE") == "1":
            pytest.fail("%s is not set (scripts/test_python sets it)" % name)
        pytest.skip("%s is not set" % name)
    return value


@pytest.fixture
def cup_tie():
    with kestrava.Match(CUP_TIE, 7) as match:
        yield match


@pytest.fixture
def level_cup():
    with kestrava.Match(CUP_TIE, LEVEL_CUP_SEED) as match:
        yield match


def pytest_configure(config):
    # Debian's tornado under Dask's local cluster: not ours to mend.
    config.addinivalue_line("filterwarnings", "ignore:make_current is deprecated:DeprecationWarning")
