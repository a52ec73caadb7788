// SolvaneRunGuarded for 32-bit MinGW: the body runs under an exception registration of our own on the
// thread's handler chain (fs:0). When the handler stops an exception it unwinds the registrations above
// ours with RtlUnwind, then resumes in this function's frame, which returns FALSE.
//
// The registration record, on this function's stack:
//   0 next record   4 handler   8 esp to resume with   12 ebp to resume with
// and above it the saved ebx, esi, edi and ebp. The arguments are at 8(%ebp): pfnBody, pContext, pCode.

  .text
  .globl _SolvaneRunGuarded
  .def _SolvaneRunGuarded; .scl 2; .type 32; .endef
_SolvaneRunGuarded:
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  subl $16, %esp
  movl %fs:0, %eax
  movl %eax, 0(%esp)
  movl $_SolvaneGuardHandler, 4(%esp)
  movl %esp, 8(%esp)
  movl %ebp, 12(%esp)
  movl %esp, %fs:0
  // The body is called with the stack aligned to 16 bytes, as GCC's code may assume.
  movl %esp, %esi
  andl $-16, %esp
  subl $12, %esp
  pushl 12(%ebp)
  call *8(%ebp)
  movl %esi, %esp
  movl $1, %eax
  jmp .Lleave
.Lstopped:
  xorl %eax, %eax
.Lleave:
  movl 0(%esp), %ecx
  movl %ecx, %fs:0
  addl $16, %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret

// EXCEPTION_DISPOSITION __cdecl handler(EXCEPTION_RECORD*, void* registration, CONTEXT*, void*)
  .def _SolvaneGuardHandler; .scl 3; .type 32; .endef
_SolvaneGuardHandler:
  movl 4(%esp), %eax
  testl $6, 4(%eax)           // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND: nothing to undo here
  jnz .Lpass
  pushl (%eax)
  call _SolvaneGuardStops
  addl $4, %esp
  testl %eax, %eax
  jz .Lpass
  movl 4(%esp), %eax          // the exception record
  movl 8(%esp), %ebx          // our registration
  movl 12(%ebx), %ecx         // its frame's ebp, to reach pCode
  movl 16(%ecx), %ecx
  movl (%eax), %edx
  movl %edx, (%ecx)
  pushl $0
  pushl %eax
  pushl $.Lunwound
  pushl %ebx
  call *__imp__RtlUnwind@16
.Lunwound:
  movl 8(%ebx), %esp
  movl 12(%ebx), %ebp
  jmp .Lstopped
.Lpass:
  movl $1, %eax               // ExceptionContinueSearch
  ret
