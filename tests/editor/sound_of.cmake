# The SoundOf tune player.
morvante_test(sound_of_test SOURCES sound_of_test.cpp LIBS morvante_editor)
