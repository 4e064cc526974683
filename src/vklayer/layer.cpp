// VK_LAYER_QUILLMARK_frametimes: an implicit Vulkan layer that records the CLOCK_MONOTONIC time
// of every vkQueuePresentKHR call into a file.
//
// Its manifest enables it only when QUILLMARK_FRAMETIMES=1 is in the environment (the loader
// does not even load it otherwise); QUILLMARK_FRAMETIMES_FILE names the file, which is
// created if missing and always appended to, so the launcher, the game and any other process
// that inherits the environment add their own blocks (see blockformat.h).
// QUILLMARK_FRAMETIMES_DISABLE=1 turns it off again. Without a file name the layer only passes
// every call through.
//
// The loader finds the manifest installed in share/vulkan/implicit_layer.d; an uninstalled
// build is found by putting its src/vklayer folder (which holds vulkan/implicit_layer.d) first
// in XDG_DATA_DIRS; the loader takes VK_ADD_LAYER_PATH for explicit layers only.

#include "handlemap.h"
#include "recorder.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vulkan/vk_layer.h>
#include <vulkan/vulkan.h>

#define LAYER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct InstanceData
{
    VkInstance instance = VK_NULL_HANDLE;
    PFN_vkGetInstanceProcAddr nextGetInstanceProcAddr = nullptr;
    PFN_vkDestroyInstance nextDestroyInstance = nullptr;
};

struct DeviceData
{
    PFN_vkGetDeviceProcAddr nextGetDeviceProcAddr = nullptr;
    PFN_vkDestroyDevice nextDestroyDevice = nullptr;
    PFN_vkQueuePresentKHR nextQueuePresent = nullptr;
};

// Far more instances and devices than a game makes; creating one more fails cleanly.
HandleMap<InstanceData, 64> instances;
HandleMap<DeviceData, 64> devices;

// Every dispatchable handle starts with the loader's dispatch table pointer, which is shared
// by an instance and its physical devices, and by a device and its queues.
template <typename Handle> void *dispatchKey(Handle handle)
{
    return *reinterpret_cast<void **>(handle);
}

std::uint64_t monotonicNanoseconds()
{
    // clock_gettime(CLOCK_MONOTONIC) is answered by the vDSO without entering the kernel.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
}

template <typename Info, typename Function>
Info *findLinkInfo(const void *next, VkStructureType type, Function function)
{
    for (auto *info = static_cast<const VkBaseInStructure *>(next); info; info = info->pNext) {
        auto *candidate = reinterpret_cast<Info *>(const_cast<VkBaseInStructure *>(info));
        if (info->sType == type && candidate->function == function)
            return candidate;
    }
    return nullptr;
}

VKAPI_ATTR VkResult VKAPI_CALL QueuePresentKHR(VkQueue queue, const VkPresentInfoKHR *info)
{
    DeviceData *data = devices.find(dispatchKey(queue));
    if (!data || !data->nextQueuePresent)
        return VK_ERROR_DEVICE_LOST;
    const std::uint64_t now = monotonicNanoseconds();
    const VkResult result = data->nextQueuePresent(queue, info);
    if ((result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR) && recorder().active())
        recorder().record(now);
    return result;
}

VKAPI_ATTR VkResult VKAPI_CALL CreateDevice(VkPhysicalDevice physicalDevice,
                                            const VkDeviceCreateInfo *createInfo,
                                            const VkAllocationCallbacks *allocator,
                                            VkDevice *device)
{
    auto *link = findLinkInfo<VkLayerDeviceCreateInfo>(
        createInfo->pNext, VK_STRUCTURE_TYPE_LOADER_DEVICE_CREATE_INFO, VK_LAYER_LINK_INFO);
    InstanceData *instance = instances.find(dispatchKey(physicalDevice));
    if (!link || !link->u.pLayerInfo || !instance)
        return VK_ERROR_INITIALIZATION_FAILED;
    const PFN_vkGetInstanceProcAddr nextGetInstanceProcAddr =
        link->u.pLayerInfo->pfnNextGetInstanceProcAddr;
    const PFN_vkGetDeviceProcAddr nextGetDeviceProcAddr =
        link->u.pLayerInfo->pfnNextGetDeviceProcAddr;
    auto nextCreateDevice = reinterpret_cast<PFN_vkCreateDevice>(
        nextGetInstanceProcAddr(instance->instance, "vkCreateDevice"));
    if (!nextCreateDevice)
        return VK_ERROR_INITIALIZATION_FAILED;
    DeviceData *data = devices.reserve();
    if (!data)
        return VK_ERROR_INITIALIZATION_FAILED;

    link->u.pLayerInfo = link->u.pLayerInfo->pNext; // the next layer's link
    const VkResult result = nextCreateDevice(physicalDevice, createInfo, allocator, device);
    if (result != VK_SUCCESS) {
        devices.unreserve(data);
        return result;
    }
    data->nextGetDeviceProcAddr = nextGetDeviceProcAddr;
    data->nextDestroyDevice =
        reinterpret_cast<PFN_vkDestroyDevice>(nextGetDeviceProcAddr(*device, "vkDestroyDevice"));
    data->nextQueuePresent = reinterpret_cast<PFN_vkQueuePresentKHR>(
        nextGetDeviceProcAddr(*device, "vkQueuePresentKHR"));
    devices.publish(data, dispatchKey(*device));
    return VK_SUCCESS;
}

VKAPI_ATTR void VKAPI_CALL DestroyDevice(VkDevice device, const VkAllocationCallbacks *allocator)
{
    if (!device)
        return;
    recorder().flush();
    void *key = dispatchKey(device);
    DeviceData *data = devices.find(key);
    const PFN_vkDestroyDevice next = data ? data->nextDestroyDevice : nullptr;
    devices.remove(key);
    if (next)
        next(device, allocator);
}

VKAPI_ATTR VkResult VKAPI_CALL CreateInstance(const VkInstanceCreateInfo *createInfo,
                                              const VkAllocationCallbacks *allocator,
                                              VkInstance *instance)
{
    auto *link = findLinkInfo<VkLayerInstanceCreateInfo>(
        createInfo->pNext, VK_STRUCTURE_TYPE_LOADER_INSTANCE_CREATE_INFO, VK_LAYER_LINK_INFO);
    if (!link || !link->u.pLayerInfo)
        return VK_ERROR_INITIALIZATION_FAILED;
    const PFN_vkGetInstanceProcAddr nextGetInstanceProcAddr =
        link->u.pLayerInfo->pfnNextGetInstanceProcAddr;
    auto nextCreateInstance = reinterpret_cast<PFN_vkCreateInstance>(
        nextGetInstanceProcAddr(VK_NULL_HANDLE, "vkCreateInstance"));
    if (!nextCreateInstance)
        return VK_ERROR_INITIALIZATION_FAILED;
    InstanceData *data = instances.reserve();
    if (!data)
        return VK_ERROR_INITIALIZATION_FAILED;

    link->u.pLayerInfo = link->u.pLayerInfo->pNext;
    const VkResult result = nextCreateInstance(createInfo, allocator, instance);
    if (result != VK_SUCCESS) {
        instances.unreserve(data);
        return result;
    }
    data->instance = *instance;
    data->nextGetInstanceProcAddr = nextGetInstanceProcAddr;
    data->nextDestroyInstance = reinterpret_cast<PFN_vkDestroyInstance>(
        nextGetInstanceProcAddr(*instance, "vkDestroyInstance"));
    instances.publish(data, dispatchKey(*instance));

    const char *file = std::getenv("QUILLMARK_FRAMETIMES_FILE");
    if (file && *file)
        recorder().start(file);
    return VK_SUCCESS;
}

VKAPI_ATTR void VKAPI_CALL DestroyInstance(VkInstance instance,
                                           const VkAllocationCallbacks *allocator)
{
    if (!instance)
        return;
    recorder().flush();
    void *key = dispatchKey(instance);
    InstanceData *data = instances.find(key);
    const PFN_vkDestroyInstance next = data ? data->nextDestroyInstance : nullptr;
    instances.remove(key);
    if (next)
        next(instance, allocator);
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetDeviceProcAddr(VkDevice device, const char *name);
VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetInstanceProcAddr(VkInstance instance, const char *name);

// The functions this layer intercepts that belong to a device.
PFN_vkVoidFunction deviceFunction(const char *name)
{
    if (!std::strcmp(name, "vkGetDeviceProcAddr"))
        return reinterpret_cast<PFN_vkVoidFunction>(&GetDeviceProcAddr);
    if (!std::strcmp(name, "vkDestroyDevice"))
        return reinterpret_cast<PFN_vkVoidFunction>(&DestroyDevice);
    if (!std::strcmp(name, "vkQueuePresentKHR"))
        return reinterpret_cast<PFN_vkVoidFunction>(&QueuePresentKHR);
    return nullptr;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetDeviceProcAddr(VkDevice device, const char *name)
{
    DeviceData *data = device ? devices.find(dispatchKey(device)) : nullptr;
    if (!data)
        return nullptr;
    PFN_vkVoidFunction next = data->nextGetDeviceProcAddr(device, name);
    // Only what the driver offers is wrapped: vkQueuePresentKHR exists only with a swapchain.
    PFN_vkVoidFunction own = deviceFunction(name);
    return own && next ? own : next;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetInstanceProcAddr(VkInstance instance, const char *name)
{
    if (!std::strcmp(name, "vkGetInstanceProcAddr"))
        return reinterpret_cast<PFN_vkVoidFunction>(&GetInstanceProcAddr);
    if (!std::strcmp(name, "vkCreateInstance"))
        return reinterpret_cast<PFN_vkVoidFunction>(&CreateInstance);
    if (!std::strcmp(name, "vkDestroyInstance"))
        return reinterpret_cast<PFN_vkVoidFunction>(&DestroyInstance);
    if (!std::strcmp(name, "vkCreateDevice"))
        return reinterpret_cast<PFN_vkVoidFunction>(&CreateDevice);
    if (PFN_vkVoidFunction own = deviceFunction(name))
        return own;
    InstanceData *data = instance ? instances.find(dispatchKey(instance)) : nullptr;
    return data ? data->nextGetInstanceProcAddr(instance, name) : nullptr;
}

} // namespace

LAYER_EXPORT VKAPI_ATTR VkResult VKAPI_CALL
vkNegotiateLoaderLayerInterfaceVersion(VkNegotiateLayerInterface *version)
{
    if (!version || version->sType != LAYER_NEGOTIATE_INTERFACE_STRUCT)
        return VK_ERROR_INITIALIZATION_FAILED;
    if (version->loaderLayerInterfaceVersion >= 2) {
        version->loaderLayerInterfaceVersion = 2;
        version->pfnGetInstanceProcAddr = &GetInstanceProcAddr;
        version->pfnGetDeviceProcAddr = &GetDeviceProcAddr;
        version->pfnGetPhysicalDeviceProcAddr = nullptr;
    }
    return VK_SUCCESS;
}

// The entry points of loaders that predate interface negotiation.
LAYER_EXPORT VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL vkGetInstanceProcAddr(VkInstance instance,
                                                                            const char *name)
{
    return GetInstanceProcAddr(instance, name);
}

LAYER_EXPORT VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL vkGetDeviceProcAddr(VkDevice device,
                                                                          const char *name)
{
    return GetDeviceProcAddr(device, name);
}
