#include <cstdlib>

// A libcurl of a release before 7.66: the functions that downloads call,
// but for curl_multi_poll and curl_multi_wakeup, which came later. A program
// must pass it over for a whole libcurl; calling into it ends the process.
extern "C"
{
void curl_global_init()          { std::abort(); }
void curl_easy_init()            { std::abort(); }
void curl_easy_cleanup()         { std::abort(); }
void curl_easy_setopt()          { std::abort(); }
void curl_easy_getinfo()         { std::abort(); }
void curl_multi_init()           { std::abort(); }
void curl_multi_cleanup()        { std::abort(); }
void curl_multi_add_handle()     { std::abort(); }
void curl_multi_remove_handle()  { std::abort(); }
void curl_multi_perform()        { std::abort(); }
void curl_multi_info_read()      { std::abort(); }
void curl_url()                  { std::abort(); }
void curl_url_cleanup()          { std::abort(); }
void curl_url_set()              { std::abort(); }
void curl_url_get()              { std::abort(); }
void curl_free()                 { std::abort(); }
}
