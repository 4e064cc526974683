// Linux has no registry of its own: the Windows finders find nothing in it.
#include "os/registry.h"

const Registry &machineRegistry()
{
    static const RegistryValues none;
    return none;
}
