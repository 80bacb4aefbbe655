/*
 * Plays clips through OpenAL, on the default output or on a loopback device whose mix the caller
 * pulls with Render. A Backend owns the device, context, buffers and sources; it is built
 * completely, then made current by Install. Creating a voice opens the output on demand, and
 * starting one uploads its clip if needed. With no backend, voice calls do nothing and Render
 * gives silence, so callers need no separate silent path.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Set only while the singleton exists, so that ForgetClip can check for a device without
// constructing one or touching a destroyed one.
AudioDevice* liveDevice = nullptr;

bool& HeadlessFlag() {
  // The environment is read once, on the first call. Unset, empty and "0" leave sound on; other
  // values, even "false", mean headless. SetHeadless overwrites the result later.
  static bool flag = [] {
    const char* value = std::getenv("PENCILS_HEADLESS");
    return value != nullptr && std::strcmp(value, "0") != 0 && value[0] != '\0';
  }();
  return flag;
}

struct DeviceCloser {
  void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

struct ContextDestroyer {
  void operator()(ALCcontext* context) const {
    // OpenAL does not allow the current context to be destroyed, so it is released first.
    if (alcGetCurrentContext() == context) {
      alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context);
  }
};

// The sources of one context, deleted while that context is still current.
struct SourceNames {
  std::vector<ALuint> names;
  SourceNames() = default;
  SourceNames(const SourceNames&) = delete;
  SourceNames& operator=(const SourceNames&) = delete;
  ~SourceNames() {
    for (ALuint name : names) {
      alSourceStop(name);
    }
    alDeleteSources(static_cast<ALsizei>(names.size()), names.data());
  }
};

// Each clip's upload, by clip. Deleted after the sources that may still have them attached.
struct BufferNames {
  std::unordered_map<const AudioClip*, ALuint> byClip;
  BufferNames() = default;
  BufferNames(const BufferNames&) = delete;
  BufferNames& operator=(const BufferNames&) = delete;
  // OpenAL refuses to delete a buffer that is still attached to a source, hence the need for the
  // sources to go first.
  ~BufferNames() {
    for (const auto& [clip, name] : byClip) {
      alDeleteBuffers(1, &name);
    }
  }
};

}  // namespace

// Members in dependency order: destroyed bottom-up, sources before the buffers they play, both
// before their context, the context before its device.
struct AudioDevice::Backend {
  std::unique_ptr<ALCdevice, DeviceCloser> device;
  std::unique_ptr<ALCcontext, ContextDestroyer> context;
  BufferNames buffers;
  SourceNames sources;
  LPALCRENDERSAMPLESSOFT render = nullptr;  // set for a loopback device only
  bool floatSamples = false;

  // Returns the clip's buffer, uploading it on first use. The cache key is the clip's address,
  // which stays valid because the clip's destructor calls ForgetClip.
  ALuint Buffer(const AudioClip& clip) {
    const auto found = buffers.byClip.find(&clip);
    if (found != buffers.byClip.end()) {
      return found->second;
    }
    ALuint name = 0;
    alGenBuffers(1, &name);
    const std::span<const float> data = clip.data();
    if (floatSamples) {
      alBufferData(name, AL_FORMAT_MONO_FLOAT32, data.data(),
                   static_cast<ALsizei>(data.size_bytes()), clip.frequency());
    } else {
      std::vector<std::int16_t> pcm(data.size());
      std::transform(data.begin(), data.end(), pcm.begin(), [](float s) {
        // Scaling by 32767 keeps +1 within 16 bits: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // gives 16383 after truncation.
        return static_cast<std::int16_t>(std::clamp(s * 32767.0f, -32768.0f, 32767.0f));
      });
      alBufferData(name, AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.frequency());
    }
    buffers.byClip.emplace(&clip, name);
    return name;
  }
};

AudioDevice::AudioDevice() {
  liveDevice = this;
}

AudioDevice::~AudioDevice() {
  // Cleared first, so a clip destroyed after the device finds no device and skips its cleanup.
  liveDevice = nullptr;
  backend_.reset();
}

AudioDevice& AudioDevice::Instance() {
  static AudioDevice device;
  return device;
}

void AudioDevice::SetHeadless(bool headless) {
  HeadlessFlag() = headless;
  if (headless) {
    Instance().Close();
  } else {
    // Forgets an earlier failure, so the next Open tries the output again.
    Instance().openFailed_ = false;
  }
}

bool AudioDevice::headless() {
  return HeadlessFlag();
}

// Takes over a backend whose context has been created. If the context cannot be made current, the
// backend is destroyed on return and nothing is installed.
bool AudioDevice::Install(std::unique_ptr<Backend> backend) {
  if (!alcMakeContextCurrent(backend->context.get())) {
    Log::Error("Audio: the output could not be made current; sound is off");
    return false;
  }
  // This query needs a current context, so it cannot run any earlier.
  backend->floatSamples = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
  backend_ = std::move(backend);
  // The epoch changes on each install and on each Close that drops a backend, so a remembered
  // value shows whether voice names still belong to the present one.
  ++epoch_;
  // A new context starts at full gain. This must follow the assignment of backend_, since
  // SetListenerGain ignores calls without one.
  SetListenerGain(AudioListener::volume());
  return true;
}

bool AudioDevice::Open() {
  if (backend_) {
    return true;
  }
  if (headless()) {
    if (!headlessReported_) {
      headlessReported_ = true;
      Log::Info("Audio: running headless; the game plays silently");
    }
    return false;
  }
  // One failure stops further attempts, so creating many voices does not retry the output or
  // repeat the warning each time.
  if (openFailed_) {
    return false;
  }
  auto backend = std::make_unique<Backend>();
  backend->device.reset(alcOpenDevice(nullptr));
  if (backend->device) {
    backend->context.reset(alcCreateContext(backend->device.get(), nullptr));
  }
  // The context test comes first because Install uses the context without checking it. A device
  // that failed to open leaves the context null too.
  if (!backend->context || !Install(std::move(backend))) {
    openFailed_ = true;
    Log::Warning("Audio: no sound output could be opened; the game plays silently");
    return false;
  }
  return true;
}

bool AudioDevice::OpenLoopback(int sampleRate) {
  // Any present output is dropped first, even when headless mode then refuses the new one.
  Close();
  if (headless()) {
    return false;
  }
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    Log::Error("Audio: loopback output is not available");
    return false;
  }
  const auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto backend = std::make_unique<Backend>();
  backend->render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  backend->device.reset(openLoopback(nullptr));
  if (!backend->device || !backend->render) {
    Log::Error("Audio: loopback output could not be opened");
    return false;
  }
  // Mono float output makes one frame equal one float, which is why Render can pass the span's
  // size as its frame count. The list ends with 0.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_MONO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               0};
  backend->context.reset(alcCreateContext(backend->device.get(), attributes));
  if (!backend->context) {
    Log::Error("Audio: loopback output refused mono float at {} Hz", sampleRate);
    return false;
  }
  return Install(std::move(backend));
}

void AudioDevice::Render(std::span<float> frames) {
  // An ordinary output also has no render function, so it too yields silence here.
  if (!backend_ || !backend_->render) {
    std::fill(frames.begin(), frames.end(), 0.0f);
    return;
  }
  backend_->render(backend_->device.get(), frames.data(), static_cast<ALCsizei>(frames.size()));
}

void AudioDevice::Close() {
  if (backend_) {
    backend_.reset();
    ++epoch_;
  }
}

bool AudioDevice::isOpen() const {
  return backend_ != nullptr;
}

void AudioDevice::Update(float unscaledDeltaTime) {
  AudioSource::AdvanceAll(unscaledDeltaTime);
}

void AudioDevice::ForgetClip(const AudioClip& clip) {
  if (liveDevice == nullptr || !liveDevice->backend_) {
    return;
  }
  auto& buffers = liveDevice->backend_->buffers.byClip;
  const auto found = buffers.find(&clip);
  if (found != buffers.end()) {
    alDeleteBuffers(1, &found->second);
    buffers.erase(found);
  }
}

// Returns 0 when no voice can be had; OpenAL never uses 0 as a source name, and the other voice
// functions ignore it.
std::uint32_t AudioDevice::CreateVoice() {
  if (!Open()) {
    return 0;
  }
  ALuint name = 0;
  alGenSources(1, &name);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio: out of voices; a source stays silent");
    return 0;
  }
  // Recorded so that closing the backend also deletes voices whose owners have not destroyed them.
  backend_->sources.names.push_back(name);
  return name;
}

void AudioDevice::DestroyVoice(std::uint32_t voice) {
  if (!backend_ || voice == 0) {
    return;
  }
  auto& names = backend_->sources.names;
  // Only names recorded by the present backend are deleted; an unknown one is left alone.
  const auto found = std::find(names.begin(), names.end(), voice);
  if (found != names.end()) {
    alSourceStop(voice);
    alDeleteSources(1, &voice);
    names.erase(found);
  }
}

// Puts the clip on the voice at an offset in seconds. When held, the voice is prepared but stays
// silent until ResumeVoice plays it.
void AudioDevice::StartVoice(std::uint32_t voice, const AudioClip& clip, float offset, bool held) {
  if (!backend_ || voice == 0) {
    return;
  }
  // OpenAL rejects a buffer change on a playing or paused source, so the voice is stopped first.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(backend_->Buffer(clip)));
  // Set after the buffer, because the offset is a position within it; on a stopped source it takes
  // effect at the next play.
  alSourcef(voice, AL_SEC_OFFSET, offset);
  if (!held) {
    alSourcePlay(voice);
  }
}

void AudioDevice::PauseVoice(std::uint32_t voice) {
  if (backend_ && voice != 0) {
    alSourcePause(voice);
  }
}

void AudioDevice::ResumeVoice(std::uint32_t voice) {
  // Play continues a paused voice where it stopped and starts a prepared one at its offset.
  if (backend_ && voice != 0) {
    alSourcePlay(voice);
  }
}

void AudioDevice::StopVoice(std::uint32_t voice) {
  if (backend_ && voice != 0) {
    alSourceStop(voice);
  }
}

void AudioDevice::SetVoicePitch(std::uint32_t voice, float pitch) {
  if (backend_ && voice != 0) {
    alSourcef(voice, AL_PITCH, pitch);
  }
}

void AudioDevice::SetVoiceGain(std::uint32_t voice, float gain) {
  if (backend_ && voice != 0) {
    alSourcef(voice, AL_GAIN, gain);
  }
}

void AudioDevice::SetVoiceLoop(std::uint32_t voice, bool loop) {
  if (backend_ && voice != 0) {
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

// With no backend the gain is dropped here, and Install reads the listener's volume again when one
// opens.
void AudioDevice::SetListenerGain(float gain) {
  if (backend_) {
    alListenerf(AL_GAIN, gain);
  }
}

}  // namespace engine
