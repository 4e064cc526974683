// vkframes: a small Vulkan program for the tests of the frame-time layer in processes of
// either architecture. It opens a window on $DISPLAY through XCB, clears a swapchain image to
// a new colour and presents it, a given number of times:
//
//   vkframes --frames N
//
// The Vulkan loader and XCB are opened at run time, so that a 32-bit build needs only the
// headers of the machine's own architecture and the i386 libraries at run time.
//
// Exit status 0 when every frame was presented, 2 for a wrong command line, 3 when a library
// or function is missing, 4 when the window, device or swapchain cannot be made.
#define VK_NO_PROTOTYPES
#define VK_USE_PLATFORM_XCB_KHR
#include <vulkan/vulkan.h>
#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Exit statuses for a wrong command line, a missing library or function, and a window, device or
// swapchain that cannot be made. check also uses the last one for a frame that fails to submit or
// present.
constexpr int Usage = 2, Missing = 3, Unmade = 4;

// Ends the process on the spot without releasing Vulkan or XCB objects; callers rely on it not
// returning and have no error path of their own.
[[noreturn]] void quit(int status, const char *what)
{
    std::fprintf(stderr, "vkframes: %s\n", what);
    std::exit(status);
}

// F must be the exact function pointer type of the named symbol, since the cast is unchecked. A
// missing symbol ends the program with its name as the message, so the result is never null.
template <typename F> F symbol(void *library, const char *name)
{
    void *found = dlsym(library, name);
    if (!found)
        quit(Missing, name);
    return reinterpret_cast<F>(found);
}

void check(VkResult result, const char *what)
{
    // A suboptimal swapchain still presents, so that result passes. Every other result, including
    // positive ones such as VK_INCOMPLETE, ends the program, which is why the two enumerations
    // below that ask for a single entry test for negative values instead.
    if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR)
        quit(Unmade, what);
}

void *openLibrary(const char *name)
{
    // RTLD_NOW resolves the library's undefined functions here, so an unusable library is reported
    // at this point and not at a later call.
    void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        quit(Missing, name);
    return library;
}

// The XCB calls the program makes, from libxcb.so.1.
struct Xcb
{
    // Must stay the first member: members are initialised in declaration order, and each pointer
    // below is looked up through this handle.
    void *library = openLibrary("libxcb.so.1");
    decltype(&xcb_connect) connect = symbol<decltype(&xcb_connect)>(library, "xcb_connect");
    decltype(&xcb_get_setup) getSetup = symbol<decltype(&xcb_get_setup)>(library, "xcb_get_setup");
    decltype(&xcb_setup_roots_iterator) roots =
        symbol<decltype(&xcb_setup_roots_iterator)>(library, "xcb_setup_roots_iterator");
    decltype(&xcb_generate_id) generateId =
        symbol<decltype(&xcb_generate_id)>(library, "xcb_generate_id");
    decltype(&xcb_create_window) createWindow =
        symbol<decltype(&xcb_create_window)>(library, "xcb_create_window");
    decltype(&xcb_map_window) mapWindow =
        symbol<decltype(&xcb_map_window)>(library, "xcb_map_window");
    decltype(&xcb_flush) flush = symbol<decltype(&xcb_flush)>(library, "xcb_flush");
};

// A Vulkan structure of that type, everything else zero.
template <typename T> T info(VkStructureType type)
{
    // The braces zero every member, which leaves pNext null and the optional counts and flags at
    // 0; callers set only what differs.
    T value{};
    value.sType = type;
    return value;
}

// Declares a local variable named like the Vulkan function, so later calls read as ordinary ones.
// It expects getInstance and instance in scope and looks the name up with the value instance has
// at that moment.
#define INSTANCE_FUNCTION(name) auto name = PFN_##name(getInstance(instance, #name))
// The same for functions looked up through the device; getDevice and a created device must be in
// scope.
#define DEVICE_FUNCTION(name) auto name = PFN_##name(getDevice(device, #name))

int framesArgument(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--frames") != 0)
        quit(Usage, "usage: vkframes --frames N");
    // atoi gives 0 for text that is no number, so "abc" is turned down below together with 0 and
    // negative counts.
    const int frames = std::atoi(argv[2]);
    if (frames <= 0)
        quit(Usage, "the number of frames must be positive");
    return frames;
}

} // namespace

int main(int argc, char **argv)
{
    // Read before any library is opened, so a wrong command line gives status 2 even on a machine
    // without Vulkan or XCB.
    const int frames = framesArgument(argc, argv);
    const Xcb xcb;
    void *loader = openLibrary("libvulkan.so.1");
    // The one Vulkan symbol taken straight from the loader; every other function is reached
    // through it or through vkGetDeviceProcAddr.
    const auto getInstance = symbol<PFN_vkGetInstanceProcAddr>(loader, "vkGetInstanceProcAddr");

    // The window.
    xcb_connection_t *connection = xcb.connect(nullptr, nullptr);
    if (!connection)
        quit(Unmade, "no X display");
    // The iterator starts at the first screen of the display, and that one is used.
    xcb_screen_t *screen = xcb.roots(xcb.getSetup(connection)).data;
    const xcb_window_t window = xcb.generateId(connection);
    // Depth and visual come from the root window, and no event mask is set. The 256 by 256 size is
    // repeated as the swapchain's fallback size.
    xcb.createWindow(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 256, 256, 0,
                     XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb.mapWindow(connection, window);
    // XCB buffers requests; flushing sends the creation and mapping to the server before Vulkan
    // starts using the window.
    xcb.flush(connection);

    // The instance, its surface and a device that presents to it.
    VkInstance instance = VK_NULL_HANDLE;
    // instance is still null here, as the lookup of vkCreateInstance requires. The remaining
    // instance functions can be looked up only after the call below has filled it in.
    INSTANCE_FUNCTION(vkCreateInstance);
    // The surface extension provides the generic surface queries, the XCB one the call that makes
    // a surface from this window.
    const char *instanceExtensions[] = {VK_KHR_SURFACE_EXTENSION_NAME,
                                        VK_KHR_XCB_SURFACE_EXTENSION_NAME};
    auto app = info<VkApplicationInfo>(VK_STRUCTURE_TYPE_APPLICATION_INFO);
    app.pApplicationName = "vkframes";
    app.apiVersion = VK_API_VERSION_1_0;
    auto instanceInfo = info<VkInstanceCreateInfo>(VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO);
    instanceInfo.pApplicationInfo = &app;
    instanceInfo.enabledExtensionCount = 2;
    instanceInfo.ppEnabledExtensionNames = instanceExtensions;
    check(vkCreateInstance(&instanceInfo, nullptr, &instance), "vkCreateInstance");
    INSTANCE_FUNCTION(vkCreateXcbSurfaceKHR);
    INSTANCE_FUNCTION(vkEnumeratePhysicalDevices);
    INSTANCE_FUNCTION(vkGetPhysicalDeviceQueueFamilyProperties);
    INSTANCE_FUNCTION(vkGetPhysicalDeviceSurfaceSupportKHR);
    INSTANCE_FUNCTION(vkGetPhysicalDeviceSurfaceCapabilitiesKHR);
    INSTANCE_FUNCTION(vkGetPhysicalDeviceSurfaceFormatsKHR);
    INSTANCE_FUNCTION(vkCreateDevice);
    INSTANCE_FUNCTION(vkGetDeviceProcAddr);
    INSTANCE_FUNCTION(vkDestroySurfaceKHR);
    INSTANCE_FUNCTION(vkDestroyInstance);
    // Gives the function the name DEVICE_FUNCTION expects.
    const auto getDevice = vkGetDeviceProcAddr;

    auto surfaceInfo =
        info<VkXcbSurfaceCreateInfoKHR>(VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR);
    surfaceInfo.connection = connection;
    surfaceInfo.window = window;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    check(vkCreateXcbSurfaceKHR(instance, &surfaceInfo, nullptr, &surface), "the surface");

    // Room for one device only, so the first one listed is used. With more devices present the
    // call returns the positive VK_INCOMPLETE, which is no failure here.
    uint32_t count = 1;
    VkPhysicalDevice gpu = VK_NULL_HANDLE;
    if (vkEnumeratePhysicalDevices(instance, &count, &gpu) < 0 || count == 0)
        quit(Unmade, "no Vulkan device");
    // The first call only stores the number of families in count, the second fills the array. From
    // here count no longer means devices.
    vkGetPhysicalDeviceQueueFamilyProperties(gpu, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(gpu, &count, families.data());
    // count is one past the last valid index and stands for "none found". With three families of
    // which the second fits, family ends as 1 and the loop stops; if none fits it stays 3 and the
    // program quits.
    uint32_t family = count;
    for (uint32_t i = 0; i < count && family == count; ++i) {
        VkBool32 presents = VK_FALSE;
        vkGetPhysicalDeviceSurfaceSupportKHR(gpu, i, surface, &presents);
        // One family has to do both jobs, since a single queue submits the clears and presents the
        // images.
        if (presents && (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT))
            family = i;
    }
    if (family == count)
        quit(Unmade, "no queue that presents");
    // Vulkan reads the priority through a pointer, so it has to be a variable that lives until
    // vkCreateDevice has returned.
    const float priority = 1.0f;
    auto queueInfo = info<VkDeviceQueueCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO);
    queueInfo.queueFamilyIndex = family;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    const char *deviceExtensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
    auto deviceInfo = info<VkDeviceCreateInfo>(VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO);
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    deviceInfo.enabledExtensionCount = 1;
    deviceInfo.ppEnabledExtensionNames = deviceExtensions;
    VkDevice device = VK_NULL_HANDLE;
    check(vkCreateDevice(gpu, &deviceInfo, nullptr, &device), "vkCreateDevice");
    // These lookups need the created device, so they cannot move above vkCreateDevice.
    DEVICE_FUNCTION(vkGetDeviceQueue);
    DEVICE_FUNCTION(vkCreateSwapchainKHR);
    DEVICE_FUNCTION(vkGetSwapchainImagesKHR);
    DEVICE_FUNCTION(vkAcquireNextImageKHR);
    DEVICE_FUNCTION(vkQueuePresentKHR);
    DEVICE_FUNCTION(vkQueueSubmit);
    DEVICE_FUNCTION(vkCreateCommandPool);
    DEVICE_FUNCTION(vkAllocateCommandBuffers);
    DEVICE_FUNCTION(vkBeginCommandBuffer);
    DEVICE_FUNCTION(vkEndCommandBuffer);
    DEVICE_FUNCTION(vkCmdPipelineBarrier);
    DEVICE_FUNCTION(vkCmdClearColorImage);
    DEVICE_FUNCTION(vkCreateSemaphore);
    DEVICE_FUNCTION(vkCreateFence);
    DEVICE_FUNCTION(vkWaitForFences);
    DEVICE_FUNCTION(vkResetFences);
    DEVICE_FUNCTION(vkResetCommandBuffer);
    DEVICE_FUNCTION(vkDeviceWaitIdle);
    DEVICE_FUNCTION(vkDestroySemaphore);
    DEVICE_FUNCTION(vkDestroyFence);
    DEVICE_FUNCTION(vkDestroyCommandPool);
    DEVICE_FUNCTION(vkDestroySwapchainKHR);
    DEVICE_FUNCTION(vkDestroyDevice);
    VkQueue queue = VK_NULL_HANDLE;
    vkGetDeviceQueue(device, family, 0, &queue);

    // The swapchain: images that are cleared and presented.
    VkSurfaceCapabilitiesKHR caps{};
    check(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(gpu, surface, &caps), "surface capabilities");
    // count is reused once more: room for one format, so the first one the surface lists is taken,
    // and VK_INCOMPLETE is again accepted.
    count = 1;
    VkSurfaceFormatKHR format{};
    if (vkGetPhysicalDeviceSurfaceFormatsKHR(gpu, surface, &count, &format) < 0 || count == 0)
        quit(Unmade, "no surface format");
    auto chainInfo = info<VkSwapchainCreateInfoKHR>(VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR);
    chainInfo.surface = surface;
    // Asks for at least two images, then respects the surface's upper limit, where 0 means no
    // limit. A minimum of 1 with a maximum of 1 goes to 2 and back to 1; a minimum of 3 with no
    // limit stays 3.
    chainInfo.minImageCount = caps.minImageCount < 2 ? 2 : caps.minImageCount;
    if (caps.maxImageCount != 0 && chainInfo.minImageCount > caps.maxImageCount)
        chainInfo.minImageCount = caps.maxImageCount;
    chainInfo.imageFormat = format.format;
    chainInfo.imageColorSpace = format.colorSpace;
    // A width of 0xFFFFFFFF means the surface takes its size from the swapchain, so the window's
    // own size is given; otherwise the surface's current size is used.
    chainInfo.imageExtent =
        caps.currentExtent.width == 0xFFFFFFFFu ? VkExtent2D{256, 256} : caps.currentExtent;
    chainInfo.imageArrayLayers = 1;
    // The images are only written by vkCmdClearColorImage, which is a transfer operation, so no
    // colour attachment usage is needed.
    chainInfo.imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT;
    chainInfo.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    chainInfo.preTransform = caps.currentTransform;
    chainInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    chainInfo.presentMode = VK_PRESENT_MODE_FIFO_KHR; // the one every device has
    chainInfo.clipped = VK_TRUE;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    check(vkCreateSwapchainKHR(device, &chainInfo, nullptr, &swapchain), "the swapchain");
    // minImageCount is a lower bound and the driver may create more, so the real number is asked
    // for before the array is sized.
    vkGetSwapchainImagesKHR(device, swapchain, &count, nullptr);
    std::vector<VkImage> images(count);
    vkGetSwapchainImagesKHR(device, swapchain, &count, images.data());

    auto poolInfo = info<VkCommandPoolCreateInfo>(VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO);
    // Lets the single command buffer be reset on its own; without this flag the
    // vkResetCommandBuffer call in the loop would not be allowed.
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    poolInfo.queueFamilyIndex = family;
    VkCommandPool pool = VK_NULL_HANDLE;
    check(vkCreateCommandPool(device, &poolInfo, nullptr, &pool), "the command pool");
    auto bufferInfo =
        info<VkCommandBufferAllocateInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO);
    bufferInfo.commandPool = pool;
    bufferInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    bufferInfo.commandBufferCount = 1;
    VkCommandBuffer commands = VK_NULL_HANDLE;
    check(vkAllocateCommandBuffers(device, &bufferInfo, &commands), "the command buffer");
    auto semaphoreInfo = info<VkSemaphoreCreateInfo>(VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO);
    // acquired makes the clear wait for the image to be handed over; cleared makes the present
    // wait for the clear.
    VkSemaphore acquired = VK_NULL_HANDLE, cleared = VK_NULL_HANDLE;
    check(vkCreateSemaphore(device, &semaphoreInfo, nullptr, &acquired), "a semaphore");
    check(vkCreateSemaphore(device, &semaphoreInfo, nullptr, &cleared), "a semaphore");
    // Created unsignalled, because the first frame passes it to vkQueueSubmit before anything has
    // waited on it.
    auto fenceInfo = info<VkFenceCreateInfo>(VK_STRUCTURE_TYPE_FENCE_CREATE_INFO);
    VkFence done = VK_NULL_HANDLE;
    check(vkCreateFence(device, &fenceInfo, nullptr, &done), "a fence");

    // One frame at a time: acquire, clear, present, wait.
    for (int frame = 0; frame < frames; ++frame) {
        uint32_t index = 0;
        // Waits without a time limit for an image. The images may come in any order, so index and
        // not the frame number picks the image below. A swapchain gone out of date is not rebuilt:
        // check ends the program.
        check(
            vkAcquireNextImageKHR(device, swapchain, UINT64_MAX, acquired, VK_NULL_HANDLE, &index),
            "vkAcquireNextImageKHR");
        // Legal only once the GPU has finished with the buffer, which the fence wait at the end of
        // the previous frame ensures.
        vkResetCommandBuffer(commands, 0);
        auto begin = info<VkCommandBufferBeginInfo>(VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO);
        begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(commands, &begin);
        auto barrier = info<VkImageMemoryBarrier>(VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER);
        barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = images[index];
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        // An undefined old layout lets the driver drop the image's former content. That suits both
        // a new image and one shown before, since the clear overwrites all of it.
        barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
                             VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 1,
                             &barrier);
        // Runs from 0 at frame 0 to 1 at frame 63 and starts again at frame 64, so neighbouring
        // frames differ in colour.
        const float shade = float(frame % 64) / 63.0f;
        const VkClearColorValue colour{{shade, 0.3f, 1.0f - shade, 1.0f}};
        vkCmdClearColorImage(commands, images[index], VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &colour,
                             1, &barrier.subresourceRange);
        // Reuses the first barrier, so image and subresource range carry over; only the layouts
        // and access masks change. An image must be in the present layout before it is presented.
        barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
        barrier.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        // No access is named because the presentation engine's reads are not covered by barriers;
        // the cleared semaphore orders them after the clear.
        barrier.dstAccessMask = 0;
        vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT,
                             VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr, 0, nullptr, 1,
                             &barrier);
        vkEndCommandBuffer(commands);

        // Only the transfer stage is held back until acquired is signalled.
        const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_TRANSFER_BIT;
        auto submit = info<VkSubmitInfo>(VK_STRUCTURE_TYPE_SUBMIT_INFO);
        submit.waitSemaphoreCount = 1;
        submit.pWaitSemaphores = &acquired;
        submit.pWaitDstStageMask = &waitStage;
        submit.commandBufferCount = 1;
        submit.pCommandBuffers = &commands;
        submit.signalSemaphoreCount = 1;
        submit.pSignalSemaphores = &cleared;
        // done is signalled when this submission has finished on the GPU, which is what the end of
        // the loop waits for.
        check(vkQueueSubmit(queue, 1, &submit, done), "vkQueueSubmit");
        auto present = info<VkPresentInfoKHR>(VK_STRUCTURE_TYPE_PRESENT_INFO_KHR);
        present.waitSemaphoreCount = 1;
        present.pWaitSemaphores = &cleared;
        present.swapchainCount = 1;
        present.pSwapchains = &swapchain;
        present.pImageIndices = &index;
        check(vkQueuePresentKHR(queue, &present), "vkQueuePresentKHR");
        // Keeps a single frame in flight: the command buffer and the acquired semaphore are used
        // again in the next round, so this submission must be over first. The fence covers the
        // submission, not the present.
        vkWaitForFences(device, 1, &done, VK_TRUE, UINT64_MAX);
        // A fence must be unsignalled when it is submitted again.
        vkResetFences(device, 1, &done);
    }

    // Objects must not be destroyed while the queue still uses them, so all submitted work is
    // waited for first.
    vkDeviceWaitIdle(device);
    vkDestroyFence(device, done, nullptr);
    vkDestroySemaphore(device, cleared, nullptr);
    vkDestroySemaphore(device, acquired, nullptr);
    // Also frees the command buffer allocated from the pool. In the same way the images go with
    // the swapchain, so neither has a destroy call of its own.
    vkDestroyCommandPool(device, pool, nullptr);
    vkDestroySwapchainKHR(device, swapchain, nullptr);
    // The order is fixed from here: everything made from the device goes before it, the swapchain
    // before its surface, and the surface before the instance.
    vkDestroyDevice(device, nullptr);
    vkDestroySurfaceKHR(instance, surface, nullptr);
    vkDestroyInstance(instance, nullptr);
    return 0;
}
