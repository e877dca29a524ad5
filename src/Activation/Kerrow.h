/*
 * KerrowKit: activates a keyboard input source inside the process that has
 * keyboard focus, by sending the request to that process's text-services
 * port directly, re-checking focus after every send and confirming the
 * selection through the public source services.
 *
 * A plain C interface: records start with their size, results are signed
 * 32-bit statuses (0 = success, texts from KerrowStatusString), nothing is
 * allocated for the caller, and every platform object the library creates
 * or copies it also releases. All calls block the calling thread.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t OSStatus;

/* A source handle of the text-input-source services, borrowed for the call. */
typedef const struct OpaqueTISInputSource* TISInputSourceRef;

enum {
    kKerrowSuccess = 0,
    kKerrowInvalidParameter = -50,
    kKerrowPrivateAPIUnavailable = -77600,
    kKerrowInvalidOptions = -77601,
    kKerrowSourceNotSelectable = -77602,
    kKerrowSourceDisabled = -77603,
    kKerrowKeyFocusUnresolved = -77604,
    kKerrowNoTextServicesPort = -77605,
    kKerrowRequestEncodingFailed = -77606,
    kKerrowInvalidReply = -77607,
    kKerrowTransportFailed = -77608,
    kKerrowActivationRejected = -77609,
    kKerrowKeyFocusChanged = -77610,
    kKerrowNoCycleSource = -77611,
    kKerrowNotReportedSelected = -77612,
    kKerrowInternalError = -77613,
    kKerrowTimedOut = -77614
};

/* transportStatus and serverError when nothing was sent or read. */
#define kKerrowNotRead INT32_MIN

/* The step that set a result's status. */
enum {
    kKerrowStageValidation = 1,      /* checking the options and the source */
    kKerrowStagePrivateAPI = 2,      /* the private services exist; start of each activation */
    kKerrowStageChooseCycle = 3,     /* choosing a cycle source */
    kKerrowStageActivateCycle = 4,   /* activating the cycle source */
    kKerrowStageKeyFocus = 5,        /* no key-focus process on the last attempt */
    kKerrowStageFlatten = 6,         /* flattening the source */
    kKerrowStageEncodeRequest = 7,   /* building the request dictionary or its data */
    kKerrowStagePort = 8,            /* the key-focus process has no port */
    kKerrowStageSend = 9,            /* sending, or no reply in time */
    kKerrowStageReply = 10,          /* the reply is missing or malformed */
    kKerrowStageReplyRead = 11,      /* the reply was read; a target activation that succeeded */
    kKerrowStageFocusRecheck = 12,   /* focus was lost or moved during the send */
    kKerrowStageReadBack = 13,       /* reading the selected source back */
    kKerrowStageDone = 14            /* activated and verified */
};

typedef struct KerrowSelectionOptions {
    uint32_t structSize;       /* 28; below 25 is rejected, missing bytes keep their defaults */
    uint32_t maxAttempts;      /* 6; 0 is rejected */
    uint32_t retryDelayMs;     /* 50: pause between attempts */
    uint32_t settleDelayMs;    /* 100: pause after the cycle source, before the target */
    uint32_t sendTimeoutMs;    /* 500 */
    uint32_t receiveTimeoutMs; /* 1500 */
    bool useCycleSource;       /* false: activate another ASCII-capable source first */
} KerrowSelectionOptions;

typedef struct KerrowSelectionResult {
    uint32_t structSize;     /* 36 */
    OSStatus status;
    uint32_t stage;
    int32_t transportStatus; /* the send's own code; 0 when a reply came; kKerrowNotRead when nothing was sent */
    int32_t serverError;     /* the reply's error code; kKerrowNotRead when none was read */
    pid_t focusPID;          /* key-focus process of the last attempt; 0 when none was found */
    pid_t focusPIDAfter;     /* key-focus process read again after the send; 0 when not read or not found */
    uint32_t attempts;       /* the attempt on which the last activation ended */
    bool usedCycleSource;
    bool verified;           /* the public services report the target as selected */
} KerrowSelectionResult;

typedef struct KerrowRuntimeCapabilities {
    uint32_t structSize; /* 8 */
    bool available;
    bool hasKeyFocusLookup;
    bool hasPerProcessPort;
    bool hasSourceFlattening;
} KerrowRuntimeCapabilities;

KerrowSelectionOptions KerrowDefaultSelectionOptions(void);
OSStatus KerrowSelectInputSource(TISInputSourceRef source);
/* options may be null (the defaults). */
KerrowSelectionResult KerrowSelectInputSourceWithOptions(TISInputSourceRef source,
                                                         const KerrowSelectionOptions* options);
/* Re-activates the selected source by way of a cycle source. */
KerrowSelectionResult KerrowRepairCurrentInputSourceWithOptions(const KerrowSelectionOptions* options);
KerrowRuntimeCapabilities KerrowGetRuntimeCapabilities(void);
OSStatus KerrowGetKeyFocusProcessID(pid_t* pid);
/* A static text, never null. */
const char* KerrowStatusString(OSStatus status);

/*
 * Scripted mode, for tests: no private service is called and no port is
 * talked to. Key-focus lookups take the process ids from the script (the
 * last one repeats; 0 or negative means none); every activation ends with
 * the configured status, transport status and server error.
 */
void _KerrowKitCTestConfigure(bool privateAPIAvailable, OSStatus activationStatus, int32_t transportStatus,
                              int32_t serverError, const pid_t* pids, uint32_t pidCount);
uint32_t _KerrowKitCTestActivationCount(void);
void _KerrowKitCTestReset(void);

#ifdef __cplusplus
}
#endif
