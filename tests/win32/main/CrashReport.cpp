// A window test that crashes under Wine leaves no trace (Wine's debugger prints nothing
// there): this reports the faulting thread's stack, each frame as module and offset, for
// addr2line.
#include <windows.h>

#include <cstdio>

namespace {

LONG CALLBACK ReportCrash(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT context = *info->ContextRecord;
  std::fprintf(stderr, "access violation on thread %lu:\n", GetCurrentThreadId());
  for (int frame = 0; frame < 40 && context.Rip != 0; ++frame) {
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(context.Rip), &module);
    if (module != nullptr) GetModuleFileNameA(module, name, MAX_PATH);
    std::fprintf(stderr, "  #%d %s+0x%llx\n", frame, name,
                 static_cast<unsigned long long>(context.Rip - reinterpret_cast<DWORD64>(module)));
    DWORD64 base = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
    if (function == nullptr) {
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      context.Rsp += 8;
      continue;
    }
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData, &establisher, nullptr);
  }
  std::fflush(stderr);
  return EXCEPTION_CONTINUE_SEARCH;
}

const PVOID installed = AddVectoredExceptionHandler(1, &ReportCrash);

}  // namespace
