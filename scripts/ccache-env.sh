# Sourced by the build scripts from the checkout's top: the compiler cache keys paths relative to the
# checkout and leaves the working directory out, so that a fresh clone in another folder (as CI makes)
# finds what an earlier clone compiled.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
