/*
 * Opens the OpenAL device and renders the game's voices on it, one AL source per voice id. start()
 * makes a source and hands it to play(), which either attaches a shared whole-clip buffer or lets
 * an OpenAlStream feed the source. update() then passes on gain and pitch and keeps streams
 * filled, until stop() or the destructor releases the source. Sources, buffers, context and device
 * depend on each other in that order, so teardown runs the same way. openAudioOutput() falls back
 * to silent output when no device opens.
 */
#include "engine/audio/openal_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/openal_buffers.h"
#include "engine/audio/openal_stream.h"
#include "engine/audio/sound_decoder.h"
#include "engine/log.h"

namespace engine {

namespace {

bool outputOpen = false;  // AL has one current context per process

// Without a sound card, ALSA writes several lines to stderr while OpenAL tries it, whatever
// OpenAL's own log level; the one fallback warning says all that matters. Hides fd 2 meanwhile.
class QuietStderr {
 public:
  QuietStderr() {
    // Writes out what stdio already holds while fd 2 still leads to the real stderr; flushed
    // later, it would end up in /dev/null.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int sink = ::open("/dev/null", O_WRONLY);
    if (sink >= 0) {
      ::dup2(sink, STDERR_FILENO);
      ::close(sink);
    }
  }
  ~QuietStderr() {
    // Text buffered while stderr was hidden has to go to the sink, so this flush comes before fd 2
    // is put back.
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// AL refuses a negative or non-finite gain or pitch and would keep the old value.
float usable(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }

// Both values pass through usable(), so a gain of -0.5 or NaN is sent as 0 and mutes the voice
// instead of leaving its last volume in place.
void setGainAndPitch(ALuint source, float gain, float pitch) {
  alSourcef(source, AL_GAIN, usable(gain));
  alSourcef(source, AL_PITCH, usable(pitch));
}

std::string deviceLabel(const std::string& name) {
  return name.empty() ? "the default sound device" : "sound device \"" + name + "\"";
}

}  // namespace

// Owns the device and its context, either of which may still be null when open() gives up halfway.
// The context is made non-current first, since ALC does not destroy a current one, and it has to
// go before the device it was created on. Destruction also clears outputOpen, which lets another
// output be opened.
struct OpenAlOutput::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    outputOpen = false;
  }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(OpenAlSettings settings, std::string& error) {
  assert(!outputOpen && "one OpenAL output at a time");
  const bool logAskedFor = std::getenv("ALSOFT_LOGLEVEL") != nullptr;
  // Has to come before the first ALC call, because OpenAL Soft reads the variable when it
  // initialises.
  if (!logAskedFor) ::setenv("ALSOFT_LOGLEVEL", "0", 0);

  auto device = std::make_unique<Device>();
  // Set only once the Device exists, since its destructor is what clears the flag; from here on
  // the early returns below reset it too.
  outputOpen = true;
  {
    // The optional limits the hiding to this block: stderr is back before any error is reported,
    // and it is left alone when the user asked for OpenAL's log.
    std::optional<QuietStderr> quiet;
    if (!logAskedFor) quiet.emplace();
    device->device = alcOpenDevice(settings.deviceName.empty() ? nullptr : settings.deviceName.c_str());
  }
  if (!device->device) {
    error = deviceLabel(settings.deviceName) + " does not open";
    return nullptr;
  }
  device->context = alcCreateContext(device->device, nullptr);
  if (!device->context || !alcMakeContextCurrent(device->context)) {
    error = deviceLabel(settings.deviceName) + " opened but gave no sound context";
    return nullptr;
  }
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(settings), std::move(device)));
}

OpenAlOutput::OpenAlOutput(OpenAlSettings settings, std::unique_ptr<Device> device)
    : settings_(std::move(settings)), device_(std::move(device)), buffers_(std::make_unique<OpenAlBufferCache>()) {}

// Sources go first because AL refuses to delete a buffer still attached to one; then the cache
// drops its buffers while the context is still current. The Device member goes after this body.
OpenAlOutput::~OpenAlOutput() {
  for (auto& [id, playing] : voices_) release(playing);
  voices_.clear();
  buffers_.reset();
}

void OpenAlOutput::start(const Voice& voice) {
  if (!voice.clip || unplayable_.contains(voice.clip->path)) return;
  stop(voice.id);  // a repeated start replaces the voice instead of leaking its source

  Playing playing;
  // Clears any older error, so the check below reports on alGenSources alone.
  alGetError();
  alGenSources(1, &playing.source);
  if (alGetError() != AL_NO_ERROR) {
    if (!warnedNoSource_) log::warning("the sound device has no free voice left; some sounds are not heard");
    warnedNoSource_ = true;
    return;
  }
  // Sounds are not placed in space: no distance attenuation, no panning.
  alSourcei(playing.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(playing.source, AL_ROLLOFF_FACTOR, 0);
  setGainAndPitch(playing.source, voice.gain, voice.pitch);

  std::string error;
  if (!play(playing, voice, error)) {
    log::warning(voice.clip->path + ": cannot be played (" + error + "); it stays silent");
    unplayable_.insert(voice.clip->path);
    release(playing);
    return;
  }
  // The stop() above removed any entry with this id; emplace would otherwise keep the old one and
  // lose the new source.
  voices_.emplace(voice.id, std::move(playing));
}

// Chooses by the clip's stated length: 10 seconds or less uses a shared buffer, anything longer is
// streamed. On false, `error` is passed on to the warning and the caller still has to release the
// source.
bool OpenAlOutput::play(Playing& playing, const Voice& voice, std::string& error) {
  const std::filesystem::path file = settings_.assetsRoot / voice.clip->path;
  if (voice.clip->length > kStreamAboveSeconds) {
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(file, error);
    if (!decoder) return false;
    playing.stream = std::make_unique<OpenAlStream>(playing.source, std::move(decoder), voice.offset, voice.loop);
    return true;
  }
  ALuint buffer = buffers_->bufferFor(file, error);
  if (!buffer) return false;
  alSourcei(playing.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(playing.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  // The start position is set before playing, so the beginning of the clip is not heard first.
  if (voice.offset > 0) alSourcef(playing.source, AL_SEC_OFFSET, voice.offset);
  alSourcePlay(playing.source);
  return true;
}

void OpenAlOutput::update(VoiceId voice, float gain, float pitch) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;  // it never started here: nothing to render
  setGainAndPitch(it->second.source, gain, pitch);
  if (it->second.stream) it->second.stream->refill();
}

void OpenAlOutput::stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  release(it->second);
  voices_.erase(it);
}

// Used for both kinds of voice and for a failed start. Deleting the source also detaches a shared
// buffer, which stays in the cache for other voices. The map entry is left to the caller.
void OpenAlOutput::release(Playing& playing) {
  playing.stream.reset();  // takes its buffers off the source before the source goes
  alSourceStop(playing.source);
  alDeleteSources(1, &playing.source);
  playing.source = 0;
}

unsigned OpenAlOutput::sourceOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.source;
}

std::unique_ptr<AudioOutput> openAudioOutput(OpenAlSettings settings) {
  std::string error;
  if (auto output = OpenAlOutput::open(std::move(settings), error)) return output;
  log::warning(error + "; the game runs without sound (set ALSOFT_DRIVERS to pick an OpenAL backend)");
  return std::make_unique<NullAudioOutput>();
}

}  // namespace engine
