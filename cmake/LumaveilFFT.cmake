# Back end of the engine's real transforms (RealTransform).
#
# With LUMAVEIL_USE_SHARED_FFTW they load libfftw3f at run time (libfftw3f.so.3, from Debian's
# libfftw3-single3) and run on it; where the library cannot be loaded they run on the engine's own FFT
# (LaneRealTransform), so the option adds no link-time or run-time dependency. FFTW is GPL: a build that ships
# it, or relies on a user's copy, must respect its licence (or a commercial one). Turn the option off for a
# build that never touches it.
#
# juce::dsp::FFT (which only the tests use, as a reference) is left on its own engine: its FFTW back end plans
# without vector code and through a lock of its own, which would not serialise its planning with the engine's.
option(LUMAVEIL_USE_SHARED_FFTW "Let the engine's transforms use FFTW when the library can be loaded" ON)

# Adds the FFT back-end definitions to a target that compiles the engine.
function(lumaveil_configure_fft target)
    if(NOT LUMAVEIL_USE_SHARED_FFTW)
        target_compile_definitions(${target} PRIVATE LUMAVEIL_NO_FFTW=1)
    endif()
endfunction()
