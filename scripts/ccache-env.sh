# Sourced by the build scripts from the checkout's top: the compiler cache keys paths relative to the
# checkout and leaves the working directory out, so that a fresh clone in another folder (as CI makes)
# finds what an earlier clone compiled. The framework's core reads the compile time (only for a date
# nothing of ours asks for), which would otherwise keep it out of the cache for good.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
