#pragma once

// The library's inner steps, callable on their own by its tests, its fuzzer
// and its engine.

#include "Activation/Kerrow.h"
#include "Platform/TextInputSources.h"

#include <stddef.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

void KerrowSelectInternal(KerrowSelectionResult* result, TISInputSourceRef source,
                          const KerrowSelectionOptions* options, bool forceCycle);
/* options: a complete record (structSize 28). */
void KerrowActivateInKeyFocusProcess(KerrowSelectionResult* record, TISInputSourceRef source,
                                     const KerrowSelectionOptions* options, uint32_t successStage);
OSStatus KerrowValidateInputSource(TISInputSourceRef source);
bool KerrowSourcesHaveSameID(TISInputSourceRef a, TISInputSourceRef b);
void KerrowSleepMilliseconds(uint32_t milliseconds);
void KerrowLoadPrivateAPIOnce(void);

/* Replies larger than this are not parsed. */
#define kKerrowMaxReplyBytes 16384

/* The error code a reply body carries: true and *serverError set, or false
 * when the body is no property list, not a dictionary, lacks the key, holds
 * no number or one outside 32 bits, or is larger than kKerrowMaxReplyBytes. */
bool KerrowReadServerError(const void* data, size_t size, int32_t* serverError);

typedef int (*KerrowNanosleepFunction)(const struct timespec* request, struct timespec* remaining);
/* Sleeps with `nanosleepFunction`, sleeping again for the remaining time
 * whenever a signal interrupts; 0, or -1 when it fails otherwise. */
int KerrowSleepResuming(uint32_t milliseconds, KerrowNanosleepFunction nanosleepFunction);

#ifdef __cplusplus
}

// Source handles cross the C boundary as the handle's address.
inline TISInputSourceRef KerrowSourceRef(const orvane::InputSourceHandle* handle)
{
    return reinterpret_cast<TISInputSourceRef>(handle);
}
inline const orvane::InputSourceHandle* KerrowSourceHandle(TISInputSourceRef source)
{
    return reinterpret_cast<const orvane::InputSourceHandle*>(source);
}
#endif
