#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

// A fixed table from a dispatchable handle's dispatch key to the layer's data for it. Adding
// and removing take a lock (they happen when an instance or device is created or destroyed);
// finding takes none, so that vkQueuePresentKHR never locks. A slot's data is written before
// its key is published and is not touched while the key is set.
template <typename Data, std::size_t Capacity> class HandleMap
{
public:
    // The slot for a new key, or nullptr when the table is full. Fill its data, then publish().
    Data *reserve()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < Capacity; ++i) {
            if (!slots_[i].key.load(std::memory_order_relaxed) && !slots_[i].reserved) {
                slots_[i].reserved = true;
                return &slots_[i].data;
            }
        }
        return nullptr;
    }

    void publish(Data *data, void *key)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Slot &slot = slotOf(data);
        slot.reserved = false;
        slot.key.store(key, std::memory_order_release);
        const std::size_t index = static_cast<std::size_t>(&slot - slots_);
        if (index >= used_.load(std::memory_order_relaxed))
            used_.store(index + 1, std::memory_order_release);
    }

    // Gives back a reserved slot that was never published.
    void unreserve(Data *data)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slotOf(data).reserved = false;
    }

    Data *find(void *key)
    {
        if (!key)
            return nullptr;
        const std::size_t used = used_.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < used; ++i) {
            if (slots_[i].key.load(std::memory_order_acquire) == key)
                return &slots_[i].data;
        }
        return nullptr;
    }

    void remove(void *key)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t i = 0; i < Capacity; ++i) {
            if (slots_[i].key.load(std::memory_order_relaxed) == key)
                slots_[i].key.store(nullptr, std::memory_order_release);
        }
    }

private:
    struct Slot
    {
        std::atomic<void *> key{nullptr};
        bool reserved = false;
        Data data{};
    };

    Slot &slotOf(Data *data)
    {
        for (Slot &slot : slots_) {
            if (&slot.data == data)
                return slot;
        }
        return slots_[0]; // not reached: data always comes from reserve()
    }

    std::mutex mutex_;
    Slot slots_[Capacity];
    std::atomic<std::size_t> used_{0};
};
