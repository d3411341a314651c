# Back end of juce::dsp::FFT.
#
# With LUMAVEIL_USE_SHARED_FFTW the framework loads libfftw3f at run time (by its unversioned name, which on
# Debian comes with libfftw3-dev) and serves every FFT with it; where the library cannot be loaded it falls back
# to its own engine, so the option adds no link-time or run-time dependency.
#
# Real-time use: FFTW allocates a buffer on every in-place transform, and the framework's real-only transforms
# (performRealOnlyForwardTransform, performRealOnlyInverseTransform, performFrequencyOnlyForwardTransform) run in
# place. With this option on, audio-thread code must use the out-of-place complex `perform` only (RealTransform
# does real transforms that way). FFTW is GPL: a build that ships it, or relies on a user's copy, must respect its
# licence (or a commercial one).
option(LUMAVEIL_USE_SHARED_FFTW "Let juce::dsp::FFT use FFTW when the library can be loaded" ON)

# Adds the FFT back-end definitions to a target that compiles the juce_dsp module.
function(lumaveil_configure_fft target)
    if(LUMAVEIL_USE_SHARED_FFTW)
        target_compile_definitions(${target} PRIVATE JUCE_DSP_USE_SHARED_FFTW=1)
    endif()
endfunction()
