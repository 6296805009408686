#include "Vst3Host.h"

#include "vst3/Utf16.h"

#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orvane::test {

namespace {

template <class Interface>
vst3::tresult answer(Interface* self, const vst3::Uid& iid, const vst3::Tuid asked, void** object) {
    if (vst3::sameUid(asked, iid) || vst3::sameUid(asked, vst3::iidFUnknown)) {
        *object = self;
        return vst3::resultOk;
    }
    *object = nullptr;
    return vst3::noInterface;
}

template <class Interface>
Interface* ask(vst3::FUnknown* object, const vst3::Uid& iid) {
    void* result = nullptr;
    if (object->queryInterface(iid.data(), &result) != vst3::resultOk) {
        return nullptr;
    }
    return static_cast<Interface*>(result);
}

} // namespace

std::string Vst3Module::builtModule() {
    return std::string(ORVANE_VST3_BUNDLE) + "/Contents/x86_64-linux/orvane.so";
}

Vst3Module::Vst3Module(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        throw std::runtime_error(dlerror());
    }
    auto entry = reinterpret_cast<vst3::ModuleEntryFunction>(dlsym(handle_, vst3::moduleEntryName));
    auto get = reinterpret_cast<vst3::GetPluginFactoryFunction>(
        dlsym(handle_, vst3::getPluginFactoryName));
    if (entry == nullptr || get == nullptr || !entry(handle_)) {
        throw std::runtime_error("no VST 3 module");
    }
    vst3::IPluginFactory* factory = get();
    factory_ = factory == nullptr ? nullptr
                                  : ask<vst3::IPluginFactory3>(factory, vst3::iidIPluginFactory3);
    if (factory != nullptr) {
        factory->release();
    }
    if (factory_ == nullptr) {
        throw std::runtime_error("no IPluginFactory3");
    }
}

Vst3Module::~Vst3Module() {
    factory_->release();
    if (auto exit =
            reinterpret_cast<vst3::ModuleExitFunction>(dlsym(handle_, vst3::moduleExitName))) {
        exit();
    }
    // The library stays loaded, as hosts keep a module for the process's life: what its
    // libraries hold for good (the font and type caches) stays reachable for the leak check.
}

std::optional<vst3::Uid> Vst3Module::classId(const std::string& name) const {
    for (std::int32_t k = 0; k < factory_->countClasses(); ++k) {
        vst3::PClassInfo info{};
        if (factory_->getClassInfo(k, &info) == vst3::resultOk && name == info.name) {
            vst3::Uid id{};
            std::copy(std::begin(info.cid), std::end(info.cid), id.begin());
            return id;
        }
    }
    return std::nullopt;
}

vst3::tresult MemoryStream::queryInterface(const vst3::Tuid iid, void** object) {
    return answer<vst3::IBStream>(this, vst3::iidIBStream, iid, object);
}

vst3::tresult MemoryStream::read(void* buffer, std::int32_t bytes, std::int32_t* bytesRead) {
    const std::size_t n = std::min({std::size_t(std::max(bytes, 0)), chunk_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    if (bytesRead != nullptr) {
        *bytesRead = std::int32_t(n);
    }
    return vst3::resultOk;
}

vst3::tresult MemoryStream::write(void* buffer, std::int32_t bytes, std::int32_t* bytesWritten) {
    const std::size_t n = std::min(std::size_t(std::max(bytes, 0)), chunk_);
    bytes_.replace(at_, std::min(n, bytes_.size() - at_), static_cast<const char*>(buffer), n);
    at_ += n;
    if (bytesWritten != nullptr) {
        *bytesWritten = std::int32_t(n);
    }
    return vst3::resultOk;
}

vst3::tresult MemoryStream::seek(std::int64_t position, std::int32_t mode, std::int64_t* result) {
    const std::int64_t base = mode == vst3::seekSet       ? 0
                              : mode == vst3::seekCurrent ? std::int64_t(at_)
                                                          : std::int64_t(bytes_.size());
    const std::int64_t to = base + position;
    if (to < 0 || to > std::int64_t(bytes_.size())) {
        return vst3::invalidArgument;
    }
    at_ = std::size_t(to);
    if (result != nullptr) {
        *result = to;
    }
    return vst3::resultOk;
}

vst3::tresult MemoryStream::tell(std::int64_t* position) {
    *position = std::int64_t(at_);
    return vst3::resultOk;
}

vst3::tresult ValueQueue::queryInterface(const vst3::Tuid iid, void** object) {
    return answer<vst3::IParamValueQueue>(this, vst3::iidIParamValueQueue, iid, object);
}

vst3::tresult ValueQueue::getPoint(std::int32_t index, std::int32_t& offset,
                                   vst3::ParamValue& value) {
    if (index < 0 || std::size_t(index) >= points_.size()) {
        return vst3::invalidArgument;
    }
    offset = points_[std::size_t(index)].first;
    value = points_[std::size_t(index)].second;
    return vst3::resultOk;
}

vst3::tresult ValueQueue::addPoint(std::int32_t offset, vst3::ParamValue value,
                                   std::int32_t& index) {
    index = std::int32_t(points_.size());
    points_.emplace_back(offset, value);
    return vst3::resultOk;
}

vst3::tresult ParameterChanges::queryInterface(const vst3::Tuid iid, void** object) {
    return answer<vst3::IParameterChanges>(this, vst3::iidIParameterChanges, iid, object);
}

vst3::IParamValueQueue* ParameterChanges::getParameterData(std::int32_t index) {
    return index >= 0 && std::size_t(index) < used_ ? &queues_[std::size_t(index)] : nullptr;
}

vst3::IParamValueQueue* ParameterChanges::addParameterData(const vst3::ParamID& id,
                                                           std::int32_t& index) {
    for (std::size_t k = 0; k < used_; ++k) {
        if (queues_[k].getParameterId() == id) {
            index = std::int32_t(k);
            return &queues_[k];
        }
    }
    if (used_ == queues_.size()) {
        queues_.emplace_back(id);
    } else {
        queues_[used_] = ValueQueue(id);
    }
    index = std::int32_t(used_);
    return &queues_[used_++];
}

void ParameterChanges::set(const std::vector<Point>& points) {
    for (std::size_t k = 0; k < used_; ++k) {
        queues_[k].clear();
    }
    used_ = 0;
    for (const Point& p : points) {
        std::int32_t index = 0;
        addParameterData(p.id, index)->addPoint(std::int32_t(p.frame), p.normalised, index);
    }
}

vst3::tresult ComponentHandler::queryInterface(const vst3::Tuid iid, void** object) {
    return answer<vst3::IComponentHandler>(this, vst3::iidIComponentHandler, iid, object);
}

vst3::tresult ComponentHandler::beginEdit(vst3::ParamID id) {
    calls.push_back("begin " + std::to_string(id));
    return vst3::resultOk;
}

vst3::tresult ComponentHandler::performEdit(vst3::ParamID id, vst3::ParamValue value) {
    calls.push_back("perform " + std::to_string(id));
    performed.push_back(value);
    return vst3::resultOk;
}

vst3::tresult ComponentHandler::endEdit(vst3::ParamID id) {
    calls.push_back("end " + std::to_string(id));
    return vst3::resultOk;
}

vst3::tresult ComponentHandler::restartComponent(std::int32_t flags) {
    calls.push_back("restart " + std::to_string(flags));
    return vst3::resultOk;
}

vst3::tresult Frame::queryInterface(const vst3::Tuid iid, void** object) {
    if (vst3::sameUid(iid, vst3::iidIRunLoop)) {
        *object = static_cast<vst3::IRunLoop*>(this);
        return vst3::resultOk;
    }
    return answer<vst3::IPlugFrame>(this, vst3::iidIPlugFrame, iid, object);
}

vst3::tresult Frame::resizeView(vst3::IPlugView* view, vst3::ViewRect* size) {
    if (view == nullptr || size == nullptr) {
        return vst3::invalidArgument;
    }
    resizeRequests.emplace_back(size->right - size->left, size->bottom - size->top);
    return view->onSize(size);
}

vst3::tresult Frame::registerEventHandler(vst3::IEventHandler* handler, int fd) {
    if (handler == nullptr || fd < 0) {
        return vst3::invalidArgument;
    }
    watched.emplace_back(handler, fd);
    return vst3::resultOk;
}

vst3::tresult Frame::unregisterEventHandler(vst3::IEventHandler* handler) {
    const auto gone = std::erase_if(watched, [&](const auto& w) { return w.first == handler; });
    return gone > 0 ? vst3::resultOk : vst3::invalidArgument;
}

vst3::tresult Frame::registerTimer(vst3::ITimerHandler* handler, std::uint64_t milliseconds) {
    if (handler == nullptr || milliseconds == 0) {
        return vst3::invalidArgument;
    }
    timers.emplace_back(handler, milliseconds);
    return vst3::resultOk;
}

vst3::tresult Frame::unregisterTimer(vst3::ITimerHandler* handler) {
    const auto gone = std::erase_if(timers, [&](const auto& t) { return t.first == handler; });
    return gone > 0 ? vst3::resultOk : vst3::invalidArgument;
}

void Frame::turn() {
    // A handler may register or unregister from its callback: the turn works on copies.
    for (const auto& [handler, milliseconds] : std::vector(timers)) {
        handler->onTimer();
    }
    for (const auto& [handler, fd] : std::vector(watched)) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0) {
            handler->onFDIsSet(fd);
        }
    }
}

Vst3Instance::Vst3Instance(const Vst3Module& module, const std::string& name,
                           std::uint32_t channels, double rate, std::uint32_t block)
    : channels_(channels) {
    const std::optional<vst3::Uid> id = module.classId(name);
    void* object = nullptr;
    if (!id || module.factory().createInstance(id->data(), vst3::iidIComponent.data(), &object) !=
                   vst3::resultOk) {
        throw std::runtime_error("no class " + name);
    }
    component_ = static_cast<vst3::IComponent*>(object);
    processor_ = ask<vst3::IAudioProcessor>(component_, vst3::iidIAudioProcessor);
    controller_ = ask<vst3::IEditController>(component_, vst3::iidIEditController);
    if (processor_ == nullptr || controller_ == nullptr ||
        component_->initialize(nullptr) != vst3::resultOk) {
        throw std::runtime_error("not a single-component effect");
    }
    unitInfo_ = ask<vst3::IUnitInfo>(controller_, vst3::iidIUnitInfo);
    vst3::SpeakerArrangement arrangement =
        channels == 1 ? vst3::arrangementMono : vst3::arrangementStereo;
    vst3::SpeakerArrangement outArrangement = arrangement;
    vst3::ProcessSetup setup{vst3::processRealtime, vst3::sample32, std::int32_t(block), rate};
    if (processor_->setBusArrangements(&arrangement, 1, &outArrangement, 1) != vst3::resultTrue ||
        processor_->setupProcessing(setup) != vst3::resultOk ||
        component_->setActive(1) != vst3::resultOk ||
        processor_->setProcessing(1) != vst3::resultOk) {
        throw std::runtime_error("not set up");
    }
}

Vst3Instance::~Vst3Instance() {
    processor_->setProcessing(0);
    component_->setActive(0);
    component_->terminate();
    if (unitInfo_ != nullptr) {
        unitInfo_->release();
    }
    controller_->release();
    processor_->release();
    component_->release();
}

void Vst3Instance::prepare(std::uint32_t frames, const std::vector<Point>& points) {
    in_.assign(channels_, std::vector<float>(frames, 0.25f));
    out_.assign(channels_, std::vector<float>(frames, 0.0f));
    inPointers_.clear();
    outPointers_.clear();
    for (std::uint32_t c = 0; c < channels_; ++c) {
        inPointers_.push_back(in_[c].data());
        outPointers_.push_back(out_[c].data());
    }
    changes_.set(points);
    inBus_ = {std::int32_t(channels_), 0, {}};
    inBus_.channelBuffers32 = inPointers_.data();
    outBus_ = {std::int32_t(channels_), ~std::uint64_t(0), {}};
    outBus_.channelBuffers32 = outPointers_.data();
    data_ = {};
    data_.processMode = vst3::processRealtime;
    data_.symbolicSampleSize = vst3::sample32;
    data_.numSamples = std::int32_t(frames);
    data_.inputParameterChanges = &changes_;
    outChanges_.set({});
    data_.outputParameterChanges = &outChanges_;
    // A block of no samples is a flush, which hosts on the SDK send with no buses at all.
    if (frames > 0) {
        data_.numInputs = data_.numOutputs = 1;
        data_.inputs = &inBus_;
        data_.outputs = &outBus_;
    }
}

void Vst3Instance::processPrepared() {
    processor_->process(data_);
}

std::vector<std::vector<float>> Vst3Instance::process(const std::vector<std::vector<float>>& input,
                                                      const std::vector<Point>& points) {
    const auto frames = std::uint32_t(input.empty() ? 0 : input[0].size());
    prepare(frames, points);
    in_ = input;
    for (std::uint32_t c = 0; c < channels_; ++c) {
        inPointers_[c] = in_[c].data();
    }
    if (processor_->process(data_) != vst3::resultOk) {
        throw std::runtime_error("process refused");
    }
    return out_;
}

std::vector<Point> Vst3Instance::outputPoints() {
    std::vector<Point> points;
    for (std::int32_t q = 0; q < outChanges_.getParameterCount(); ++q) {
        vst3::IParamValueQueue& queue = *outChanges_.getParameterData(q);
        for (std::int32_t k = 0; k < queue.getPointCount(); ++k) {
            std::int32_t frame = 0;
            double value = 0;
            queue.getPoint(k, frame, value);
            points.push_back({std::uint32_t(frame), queue.getParameterId(), value});
        }
    }
    return points;
}

std::string Vst3Instance::save() {
    MemoryStream stream;
    if (component_->getState(&stream) != vst3::resultOk) {
        throw std::runtime_error("getState refused");
    }
    return stream.bytes();
}

bool Vst3Instance::load(const std::string& state, std::size_t chunk) {
    MemoryStream stream(state, chunk);
    return component_->setState(&stream) == vst3::resultOk;
}

} // namespace orvane::test
