# The fuzzers' seed states were saved by earlier versions of the processor;
# the MIDI learn test reads them there to hold today's state bytes to them.
if(VELDTONE_TEST_PROGRAM_MidiInputTest)
    target_compile_definitions(${VELDTONE_TEST_PROGRAM_MidiInputTest} PRIVATE
        VELDTONE_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus")
endif()
