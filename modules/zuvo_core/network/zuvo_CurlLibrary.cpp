/*
 * Finds and loads libcurl at run time instead of linking it. load() opens each name of
 * libraryNames in turn with dlopen and fills a CurlLibrary's function pointers with dlsym. It
 * closes any candidate that lacks one of them and starts the first complete one with
 * curl_global_init. get() keeps load()'s result in a function-local static, so the search runs
 * once and every caller, on any thread, gets the same pointer or the same nullptr.
 */
#include <dlfcn.h>

#include "zuvo_CurlLibrary.h"

namespace zuvo
{

namespace
{
    const char* const libraryNames[] = { "libcurl-gnutls.so.4", "libcurl.so.4", "libcurl.so", "libcurl.4.dylib" };

    using GlobalInit = decltype (&curl_global_init);

    template <typename Function>
    bool resolve (void* library, Function& function, const char* name)
    {
        // Casts the looked-up symbol to the exact pointer type of the field it fills; a missing
        // symbol leaves that field nullptr and gives false.
        function = reinterpret_cast<Function> (dlsym (library, name));
        return function != nullptr;
    }

    /** Whether the library has every function that is called here. */
    bool resolveAll (void* library, CurlLibrary& c, GlobalInit& globalInit)
    {
        // The && chain stops at the first missing name, so later fields stay unset; the caller
        // then drops the whole candidate.
        return resolve (library, globalInit, "curl_global_init")
            && resolve (library, c.easy_init, "curl_easy_init")
            && resolve (library, c.easy_cleanup, "curl_easy_cleanup")
            && resolve (library, c.easy_setopt, "curl_easy_setopt")
            && resolve (library, c.easy_getinfo, "curl_easy_getinfo")
            && resolve (library, c.multi_init, "curl_multi_init")
            && resolve (library, c.multi_cleanup, "curl_multi_cleanup")
            && resolve (library, c.multi_add_handle, "curl_multi_add_handle")
            && resolve (library, c.multi_remove_handle, "curl_multi_remove_handle")
            && resolve (library, c.multi_perform, "curl_multi_perform")
            && resolve (library, c.multi_info_read, "curl_multi_info_read")
            && resolve (library, c.multi_poll, "curl_multi_poll")
            && resolve (library, c.multi_wakeup, "curl_multi_wakeup")
            && resolve (library, c.url, "curl_url")
            && resolve (library, c.url_cleanup, "curl_url_cleanup")
            && resolve (library, c.url_set, "curl_url_set")
            && resolve (library, c.url_get, "curl_url_get")
            && resolve (library, c.free, "curl_free");
    }

    const CurlLibrary* load()
    {
        static CurlLibrary curl;

        for (auto* name : libraryNames)
        {
            auto* library = dlopen (name, RTLD_LOCAL | RTLD_NOW);

            if (library == nullptr)
                continue;

            // Filled locally, so the shared static is written only after a candidate has proved
            // complete and started.
            CurlLibrary found;
            GlobalInit globalInit = nullptr;

            if (! resolveAll (library, found, globalInit))
            {
                // An older or partial libcurl under this name: the next name may have a whole one.
                dlclose (library);
                continue;
            }

            // Never closed from here on: the library must stay mapped for the process's lifetime.
            if (globalInit (CURL_GLOBAL_DEFAULT) != CURLE_OK)
                return nullptr;

            curl = found;
            return &curl;
        }

        return nullptr;
    }
}

const CurlLibrary* CurlLibrary::get()
{
    // C++ runs this initializer once, even when first calls come concurrently; a failed load is
    // never retried.
    static const CurlLibrary* const library = load();
    return library;
}

} // namespace zuvo
